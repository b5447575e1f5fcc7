// The readers of the translators' dictionary files and of kanjidic: lines of
// every form, a whole file read as a dictionary (form detection, merging of a
// headword's lines, refusal of damaged files) and as kanjidic, and the list
// of dictionaries kept in the settings.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/langtools/dictforms.h"
#include "core/langtools/edict.h"
#include "core/langtools/kanjidic.h"

namespace {

// A folder of the process's own, removed when it ends.
struct TScratch {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("lumora-dicttext-fuzz-" + std::to_string(::getpid()));
  TScratch() { std::filesystem::create_directories(dir); }
  ~TScratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

const std::string& FilePath() {
  static const TScratch scratch;
  static const std::string path = (scratch.dir / "dictionary.txt").string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  lumora::ParseEijiroLine(input);
  lumora::ParsePdicLine(input);
  if (auto k = lumora::ParseKanjidicLine(input)) lumora::KanjiFactsText(*k);
  lumora::JisKuten(input.substr(0, 4));
  const auto list = lumora::SplitDictionaryList(input);
  lumora::SplitDictionaryList(lumora::JoinDictionaryList(list));

  {
    std::ofstream(FilePath(), std::ios::binary | std::ios::trunc).write(input.data(), static_cast<std::streamsize>(size));
  }
  // The index in memory only: nothing is kept between inputs.
  if (const auto r = lumora::TEdictDictionary::Open(FilePath(), ""); r.dictionary) {
    for (const char* key : {"a", "abandon", "語", "", "\xe2\x96\xa0"}) {
      r.dictionary->Answer(key, false, "$w\\n$j\\n$x");
      r.dictionary->Answer(key, true, "$w|$j|$x");
    }
  }
  std::string error;
  if (auto dic = lumora::TKanjidic::Open(FilePath(), &error)) {
    for (const lumora::TKanjiFacts* f : dic->FactsOfText(input)) lumora::KanjiFactsText(*f);
  }
  return 0;
}
