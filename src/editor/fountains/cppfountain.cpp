// C/C++: comments (the bracket items, "/*" to "*/", and "//" to the line's
// end), string and character literals with their prefixes, raw strings,
// numbers, reserved words, preprocessor lines, symbols and other characters.
#include "editor/fountains/fountain.h"
#include "editor/fountains/scan.h"

namespace lumora::editor {
namespace {

using namespace scan;

// Line states: the low byte is the mode, the rest its detail.
enum Mode { kCode = 0, kBracket = 1, kString = 2, kChar = 3, kPreprocessor = 4, kLineComment = 5, kRaw = 6 };
// The shift puts the detail above the mode byte: State(kBracket, 2) is 0x201. A plain kCode is 0,
// so it can be returned without this helper.
constexpr int State(Mode m, int detail = 0) { return m | detail << 8; }

bool EndsWithBackslash(std::string_view line) { return !line.empty() && line.back() == '\\'; }

// The end of a quoted literal whose body starts at i; continued is set when
// a backslash carries it onto the next line.
std::size_t EndOfQuoted(std::string_view line, std::size_t i, char quote, bool& continued) {
  // The result is the offset just past the closing quote, or the line's length when there is none.
  // Only continued tells a literal that goes on from one that is simply unclosed.
  continued = false;
  while (i < line.size()) {
    if (line[i] == '\\') {
      if (i + 1 == line.size()) {
        continued = true;
        return line.size();
      }
      i += 2;
    } else if (line[i] == quote) {
      return i + 1;
    } else {
      ++i;
    }
  }
  return line.size();
}

bool IsStringPrefix(std::string_view w) {
  // Scan tells the raw forms from the others by their final R, so a prefix added here has to keep
  // to that.
  return w == "L" || w == "u" || w == "U" || w == "u8" || w == "R" || w == "LR" || w == "uR" || w == "UR" ||
         w == "u8R";
}

// Takes in suffixes, points and exponents without checking that the number is valid. The character
// at i is accepted unseen, as the caller has already found a digit or a point there.
std::size_t EndOfNumber(std::string_view line, std::size_t i) {
  // In hexadecimal, e is a digit and only p starts an exponent: 0xE+1 ends after 0xE, while 1E+5
  // is taken whole.
  const bool hex = line.size() > i + 1 && line[i] == '0' && (line[i + 1] == 'x' || line[i + 1] == 'X');
  std::size_t j = i + 1;
  while (j < line.size()) {
    const char c = line[j];
    const char prev = line[j - 1];
    if (IsIdentChar(c) || c == '.') {
      ++j;
    } else if (c == '\'' && j + 1 < line.size() && IsHexDigit(line[j + 1]) && IsHexDigit(prev)) {
      ++j;  // digit separator
    } else if ((c == '+' || c == '-') &&
               (hex ? (prev == 'p' || prev == 'P') : (prev == 'e' || prev == 'E' || prev == 'p' || prev == 'P'))) {
      ++j;
    } else {
      break;
    }
  }
  return j;
}

}  // namespace

TCppFountain::TCppFountain(TFountainData data) : TFountain(std::move(data), false) {}

// Colours one line and returns the state in which the next one starts, so lines must be scanned in
// order, each with the result of the line before. It first finishes whatever the previous line
// left open, which moves i past that part, then goes through the rest as code. Runs are added from
// left to right.
int TCppFountain::Scan(std::string_view line, int state, std::vector<StyledRun>& runs) const {
  const std::size_t n = line.size();
  const TokenStyle& ank = Item(cpp::Ank);
  const TokenStyle& str = Item(cpp::Str);
  const TokenStyle& pp = Item(cpp::PreProcessor);
  const TokenStyle& comment = Item(cpp::Comment);
  std::size_t i = 0;
  bool continued = false;

  // A directive from `from` on: its own colour, with comments and quoted
  // names inside it.
  auto preprocessor = [&](std::size_t from) -> int {
    // from marks the start of directive text not yet added and j looks ahead. That stretch has to
    // be added before a comment's own run to keep the runs in order, and a closed bracket comment
    // moves both to its end.
    std::size_t j = from;
    while (j < n) {
      const int k = BracketAt(line, j);
      if (k >= 0) {
        Add(runs, from, j, pp);
        const std::size_t e = ScanBracket(line, j, k, runs);
        if (e == std::string_view::npos) return State(kBracket, k);
        j = from = e;
      } else if (line[j] == '/' && j + 1 < n && line[j + 1] == '/') {
        Add(runs, from, j, pp);
        Add(runs, j, n, comment);
        return EndsWithBackslash(line) ? State(kLineComment) : kCode;
      } else if (line[j] == '"') {
        bool c = false;
        // Skipping the quoted part keeps "a//b" from starting a comment. It gets no run of its own
        // and stays in the directive's colour.
        j = EndOfQuoted(line, j + 1, '"', c);
      } else {
        ++j;
      }
    }
    Add(runs, from, n, pp);
    return EndsWithBackslash(line) ? State(kPreprocessor) : kCode;
  };

  switch (state & 0xFF) {
    case kBracket: {
      const int k = state >> 8 & 0xFF;
      // The index comes from a stored state, so it is checked against the present brackets; if it
      // no longer fits, the line is scanned as code from its start.
      if (k < BracketCount()) {
        const std::size_t e = ScanBracket(line, 0, k, runs);
        if (e == std::string_view::npos) return state;
        i = e;
      }
      break;
    }
    case kString:
    case kChar:
      // The opening quote was on an earlier line, so the body starts at offset 0.
      i = EndOfQuoted(line, 0, (state & 0xFF) == kString ? '"' : '\'', continued);
      Add(runs, 0, i, str);
      if (continued) return state;
      break;
    case kPreprocessor: return preprocessor(0);
    case kLineComment:
      Add(runs, 0, n, comment);
      return EndsWithBackslash(line) ? state : kCode;
    case kRaw: {
      // An int state cannot hold the delimiter's text, so it carries the number from Intern and
      // Get turns it back. With the delimiter x, the literal closes at )x" and a plain )" inside
      // it does not count.
      const std::string close = ")" + rawDelimiters_.Get(state >> 8) + "\"";
      const std::size_t e = line.find(close);
      if (e == std::string_view::npos) {
        Add(runs, 0, n, str);
        return state;
      }
      i = e + close.size();
      Add(runs, 0, i, str);
      break;
    }
    default: break;
  }

  // Measured from the line's start, not from i, so that a # further along, as in a # b, is
  // coloured as a symbol instead of opening a directive.
  const std::size_t firstNonBlank = SkipBlanks(line, 0);
  while (i < n) {
    const char c = line[i];
    if (IsBlank(c)) {
      const std::size_t j = SkipBlanks(line, i);
      Add(runs, i, j, ank);
      i = j;
      continue;
    }
    // Brackets and // are tried before anything else that is not blank, or their first slash would
    // be taken as a symbol.
    if (const int k = BracketAt(line, i); k >= 0) {
      const std::size_t e = ScanBracket(line, i, k, runs);
      if (e == std::string_view::npos) return State(kBracket, k);
      i = e;
      continue;
    }
    if (c == '/' && i + 1 < n && line[i + 1] == '/') {
      Add(runs, i, n, comment);
      return EndsWithBackslash(line) ? State(kLineComment) : kCode;
    }
    if (c == '#' && i == firstNonBlank) return preprocessor(i);
    std::size_t start = i;  // a literal's prefix belongs to it
    char quote = 0;
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (IsIdentStart(c)) {
      const std::size_t j = SkipIdent(line, i);
      const std::string_view word = line.substr(i, j - i);
      // A word that is not a prefix ends before the quote, and the literal after it is picked up
      // on the next turn.
      if (j < n && (line[j] == '"' || line[j] == '\'') && IsStringPrefix(word)) {
        quote = line[j];
        if (quote == '"' && word.back() == 'R') {
          // R"delim( ... )delim": the delimiter is at most 16 characters.
          const std::size_t open = line.find('(', j + 1);
          // With no parenthesis on the line, or a delimiter that is too long, this falls through
          // and the text is treated as an ordinary quoted literal.
          if (open != std::string_view::npos && open - j - 1 <= 16) {
            const std::string_view delim = line.substr(j + 1, open - j - 1);
            const std::string close = ")" + std::string(delim) + "\"";
            const std::size_t e = line.find(close, open + 1);
            if (e == std::string_view::npos) {
              Add(runs, i, n, str);
              // The literal is still open, so its delimiter is stored for the kRaw case to find on
              // the next line.
              return State(kRaw, rawDelimiters_.Intern(delim));
            }
            Add(runs, i, e + close.size(), str);
            i = e + close.size();
            continue;
          }
        }
        // i moves to the quote so that EndOfQuoted starts at the body, while start stays on the
        // prefix. For L"ab" at offset 0, start is 0, i is 1 and the run ends at 5.
        i = j;
      } else {
        Add(runs, i, j, IsReserved(word) ? ReserveStyle() : ank);
        i = j;
        continue;
      }
    }
    if (quote) {
      const std::size_t e = EndOfQuoted(line, i + 1, quote, continued);
      Add(runs, start, e, str);
      // Only a backslash at the line's end carries the literal over; an unclosed one without it
      // stops here and the next line starts as code.
      if (continued) return State(quote == '"' ? kString : kChar);
      i = e;
      continue;
    }
    // A point needs a digit after it: .5 is a number, but the point in a.b is a symbol.
    if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(line[i + 1]))) {
      const std::size_t j = EndOfNumber(line, i);
      Add(runs, i, j, Item(cpp::Int));
      i = j;
      continue;
    }
    if (IsHigh(c)) {
      const std::size_t j = SkipHigh(line, i);
      Add(runs, i, j, Item(cpp::DBCS));
      i = j;
      continue;
    }
    // Printable ASCII from 0x21 to 0x7E is a symbol, and whatever else gets this far takes the Ank
    // style. One byte is used up per turn, so the loop always advances.
    Add(runs, i, i + 1, c > ' ' && c < 0x7F ? Item(cpp::Symbol) : ank);
    ++i;
  }
  return kCode;
}

}  // namespace lumora::editor
