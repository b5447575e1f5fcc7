// The dictionary's byte-level readers: EDICT lines, format templates, frames of
// the wire format, and a kept index image with the input written over it (an
// index in the user folder may be damaged in any way).
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/langtools/dictwire.h"
#include "core/langtools/edict.h"

namespace {

const std::string& BaseImage() {
  static const std::string image = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("lumora-dict-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "edict") << "語 [ご] /(n) word/language/(P)/\n単語 [たんご] /(n) word/vocabulary/\n"
                                    "ワード /(n) word/\n辞書;字書 [じしょ;ことばてん] /(n) dictionary/EntL1X/\n";
    const auto r = lumora::TEdictDictionary::Open((dir / "edict").string(), (dir / "index").string());
    std::stringstream ss;
    ss << std::ifstream(r.indexPath, std::ios::binary).rdbuf();
    std::filesystem::remove_all(dir);
    return ss.str();
  }();
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  lumora::ParseEdictLine(input);
  lumora::ExpandDictFormat(input, {input, input, "", ""});
  lumora::DecodeDictFrameBody(input);
  lumora::SanitizeUtf8(input);

  // The input overwrites the index from an offset given by its first two bytes.
  std::string image = BaseImage();
  if (size >= 2 && !image.empty()) {
    std::size_t at = (std::size_t{data[0]} << 8 | data[1]) % image.size();
    for (std::size_t i = 2; i < size && at < image.size(); ++i, ++at) image[at] = static_cast<char>(data[i]);
  }
  if (auto dict = lumora::TEdictDictionary::FromIndexImage(image)) {
    for (const char* key : {"語", "word", "じしょ", "", "\xff"}) {
      dict->Answer(key, false, "$w\\n$j");
      dict->Answer(key, true, "$w\\n$j");
    }
  }
  return 0;
}
