// Delphi/Pascal: the bracket items ("{" to "}" and "(*" to "*)", which also
// hold compiler directives), "//" comments, strings with doubled quotes,
// character codes (#13, #$0D), numbers ($ for hexadecimal), reserved words
// without regard to case, and asm blocks up to their "end".
#include "editor/fountains/fountain.h"
#include "editor/fountains/scan.h"

namespace lumora::editor {
namespace {

using namespace scan;

// Line states: mode in the low byte, the bracket item's number in the next,
// and a flag for being inside an asm block.
enum Mode { kCode = 0, kBracket = 1 };
constexpr int kAsm = 1 << 16;

bool EqualsNoCase(std::string_view w, std::string_view lower) {
  if (w.size() != lower.size()) return false;
  for (std::size_t k = 0; k < w.size(); ++k) {
    char c = w[k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != lower[k]) return false;
  }
  return true;
}

}  // namespace

TDelphiFountain::TDelphiFountain(TFountainData data) : TFountain(std::move(data), true) {}

int TDelphiFountain::Scan(std::string_view line, int state, std::vector<StyledRun>& runs) const {
  const std::size_t n = line.size();
  int asmFlag = state & kAsm;
  std::size_t i = 0;
  if ((state & 0xFF) == kBracket) {
    const int k = state >> 8 & 0xFF;
    if (k < BracketCount()) {
      const std::size_t e = ScanBracket(line, 0, k, runs);
      if (e == std::string_view::npos) return state;
      i = e;
    }
  }
  while (i < n) {
    const char c = line[i];
    const TokenStyle& plain = asmFlag ? Item(delphi::AsmBlock) : Item(delphi::Ank);
    if (const int k = BracketAt(line, i); k >= 0) {
      const std::size_t e = ScanBracket(line, i, k, runs);
      if (e == std::string_view::npos) return kBracket | k << 8 | asmFlag;
      i = e;
      continue;
    }
    if (c == '/' && i + 1 < n && line[i + 1] == '/') {
      Add(runs, i, n, Item(delphi::Comment));
      return asmFlag;
    }
    std::size_t j = i + 1;
    const TokenStyle* style = &plain;
    if (IsBlank(c)) {
      j = SkipBlanks(line, i);
    } else if (IsIdentStart(c)) {
      j = SkipIdent(line, i);
      const std::string_view word = line.substr(i, j - i);
      if (asmFlag) {
        if (EqualsNoCase(word, "end")) {
          asmFlag = 0;
          style = &ReserveStyle();
        }
      } else if (IsReserved(word)) {
        style = &ReserveStyle();
        if (EqualsNoCase(word, "asm")) asmFlag = kAsm;
      }
    } else if (asmFlag) {
      // Everything else in an asm block takes its colour.
      j = IsHigh(c) ? SkipHigh(line, i) : i + 1;
    } else if (c == '\'') {
      // A quote inside a string is written twice.
      while (j < n) {
        if (line[j] == '\'') {
          if (j + 1 < n && line[j + 1] == '\'') {
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        ++j;
      }
      style = &Item(delphi::Str);
    } else if (c == '#' && j < n && (IsDigit(line[j]) || line[j] == '$')) {
      j = line[j] == '$' ? SkipWhile(line, j + 1, IsHexDigit) : SkipWhile(line, j, IsDigit);
      style = &Item(delphi::Str);
    } else if (c == '$' && j < n && IsHexDigit(line[j])) {
      j = SkipWhile(line, j, IsHexDigit);
      style = &Item(delphi::Int);
    } else if (IsDigit(c)) {
      j = SkipWhile(line, i, IsDigit);
      // "1..9" is a range, not a fraction.
      if (j + 1 < n && line[j] == '.' && IsDigit(line[j + 1])) j = SkipWhile(line, j + 1, IsDigit);
      if (j < n && (line[j] == 'e' || line[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < n && (line[k] == '+' || line[k] == '-')) ++k;
        if (k < n && IsDigit(line[k])) j = SkipWhile(line, k, IsDigit);
      }
      style = &Item(delphi::Int);
    } else if (IsHigh(c)) {
      j = SkipHigh(line, i);
      style = &Item(delphi::DBCS);
    } else if (c > ' ' && c < 0x7F) {
      style = &Item(delphi::Symbol);
    }
    Add(runs, i, j, *style);
    i = j;
  }
  return asmFlag;
}

}  // namespace lumora::editor
