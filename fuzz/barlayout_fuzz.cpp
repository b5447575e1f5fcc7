// The layout file's reader must take any bytes, and whatever it accepts must
// come back unchanged through the writer: what a start reads is what the next
// exit writes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/shell/barlayoutfile.h"
#include "replay.h"

std::vector<std::string> FuzzReplayPieces() {
  return {"[MainMenu]\n", "[ToolBar]\n", "[Usage]\n", "\t",  "\t\t", "C FileNew", "C FileOpen ", "C Unknown1",
          "M ",           "M 編集(&E)",  "-\n",       "-",   "\n",   "\r\n",      "runs ",       "\\",
          "\\t",          "\\n",         "FileOpen 3\n", " ", "4294967295", "999", "字", std::string("\0", 1)};
}

namespace {
// What an item line may say; the last entry moves on to the next section.
const char* const kItems[] = {"C FileNew", "-", "M メニュー", "C T1 自分の\\t(&X)", "C Vanished", "C EditCut",
                              "M 下\\\\", "C FileReopen 開きなおす", "NEXT"};

// Tokens as a layout: each byte an item whose depth is at most one below the
// item before, and now and then the tool bar, then the usage counts.
std::string Layout(std::string_view tokens) {
  std::string text = "Lumora bar layout 1\nruns 5\n[MainMenu]\n";
  int section = 0, last = -1;  // the depth of the item before; -1: none in this bar
  for (char c : tokens) {
    const auto b = static_cast<unsigned char>(c);
    const std::string item = kItems[(b / 4) % std::size(kItems)];
    if (item == "NEXT") {
      if (section++ == 0) text += "[ToolBar]\n";
      last = -1;
      if (section == 2) break;
      continue;
    }
    const int depth = std::min(b % 4, last + 1);
    text += std::string(static_cast<std::size_t>(depth), '\t') + item + "\n";
    last = item == "-" ? depth - 1 : depth;
  }
  if (section == 0) text += "[ToolBar]\n";
  return text + "[Usage]\nFileNew 7\nEditCut 0\n";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  // The first byte chooses: the bytes as they are, after the first line, or
  // read as tokens of a layout (else nearly every input would be refused in
  // its first lines and the round trip never tried).
  const int mode = in.empty() ? 0 : static_cast<unsigned char>(in[0]) % 3;
  if (!in.empty()) in.remove_prefix(1);
  const std::string text = mode == 2 ? Layout(in) : (mode == 1 ? "Lumora bar layout 1\n" : "") + std::string(in);
  const auto parsed = lumora::ParseBarLayout(text);
  if (!parsed) return 0;
  const auto again = lumora::ParseBarLayout(lumora::BarLayoutText(*parsed));
  if (!again || !(*again == *parsed)) std::abort();
  return 0;
}
