// Perl: comments, POD blocks, the data after __END__/__DATA__, variables (also
// inside "..." and `...`), subroutine calls with "&", quotes ('...', "...",
// `...`) and quote-like
// operators (q qq qw qx, m qr, s tr y) with any delimiter, bracketed ones
// nested, over as many lines as they take; patterns /.../ where a term is
// expected; here-documents (<<EOT, <<"EOT", <<'EOT', <<~EOT), whose body is
// coloured as HTML when HereHtml is on.
#include "editor/fountains/fountain.h"
#include "editor/fountains/scan.h"

namespace lumora::editor {
namespace {

using namespace scan;

// Line states. Bits 0-2: the mode.
enum Mode { kCode = 0, kPod = 1, kHere = 2, kQuote = 3, kData = 4 };
// kHere: bits 8-23 the terminator's number, bit 24 for an indented terminator.
constexpr int kHereIndented = 1 << 24;
constexpr std::size_t kMaxTerminator = 255;
// kQuote: bits 3-5 which quote, 6-12 the closing delimiter, 13-19 the opening
// one, 20-21 the parts still to come after this one, 22-27 the nesting of
// bracketing delimiters, bit 28 waiting for the opening delimiter of the next
// part (s{...} {...}).
enum QuoteKind { qSingle, qDouble, qBack, qLiteral, qPattern };
constexpr int kAwaiting = 1 << 28;

// Working form of an unfinished quote: Scan unpacks it from the line state, the quote lambda
// advances it in place, and Pack stores it again when the line runs out. open equals close for
// delimiters that do not nest, and depth then stays 0.
struct Quote {
  QuoteKind kind = qSingle;
  char open = 0, close = 0;
  int parts = 0;  // after the current one
  int depth = 0;
  bool awaiting = false;

  // For "s{ab" this gives 3 + (4 << 3) + (125 << 6) + (123 << 13) + (1 << 20) = 2064227: a pattern
  // between "{" and "}" with the replacement still to come. Depth is clamped to 63 because its
  // field has six bits and a larger count would run into the awaiting flag.
  int Pack() const {
    return kQuote | kind << 3 | (close & 0x7F) << 6 | (open & 0x7F) << 13 | (parts & 3) << 20 |
           (depth > 63 ? 63 : depth) << 22 | (awaiting ? kAwaiting : 0);
  }
  static Quote Unpack(int s) {
    Quote q;
    q.kind = static_cast<QuoteKind>(s >> 3 & 7);
    q.close = static_cast<char>(s >> 6 & 0x7F);
    q.open = static_cast<char>(s >> 13 & 0x7F);
    q.parts = s >> 20 & 3;
    q.depth = s >> 22 & 63;
    q.awaiting = (s & kAwaiting) != 0;
    return q;
  }
};

// Returning the same character marks a delimiter that does not nest; the quote lambda compares
// open with close to tell the two sorts apart.
char Closer(char open) {
  switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return open;
  }
}

bool IsDelimiter(char c) { return c > ' ' && c < 0x7F && !IsIdentChar(c); }

// An identifier with package parts (Foo::Bar::baz).
std::size_t SkipQualified(std::string_view line, std::size_t i) {
  for (;;) {
    i = SkipIdent(line, i);
    if (i + 2 < line.size() && line[i] == ':' && line[i + 1] == ':' && IsIdentStart(line[i + 2])) i += 2;
    else return i;
  }
}

// The end of a variable whose sigil is at i, or i when there is none.
std::size_t EndOfVariable(std::string_view line, std::size_t i) {
  const std::size_t n = line.size();
  std::size_t j = i + 1;
  // In "$#list" the "#" is part of the variable only before a name, "$" or "{"; taking it here
  // keeps it from starting a comment.
  if (line[i] == '$' && j < n && line[j] == '#' && j + 1 < n && (IsIdentStart(line[j + 1]) || line[j + 1] == '$' || line[j + 1] == '{')) ++j;
  while (j < n && line[j] == '$' && j + 1 < n && (IsIdentStart(line[j + 1]) || line[j + 1] == '$')) ++j;
  if (j >= n) return i;
  if (line[j] == '{') {
    const std::size_t close = line.find('}', j);
    return close == std::string_view::npos ? i : close + 1;
  }
  if (IsIdentStart(line[j]) || (line[j] == ':' && j + 2 < n && line[j + 1] == ':')) return SkipQualified(line, line[j] == ':' ? j + 2 : j);
  if (line[i] == '$' && IsDigit(line[j])) return SkipWhile(line, j, IsDigit);
  // Punctuation variables such as "$!" and "$/" take one character and are accepted only after
  // "$". A double quote is not in the set, so the "$" in "cost $" does not swallow the closing
  // quote.
  if (line[i] == '$' && std::string_view("&`'+!@/\\,;.0_<>[]^$").find(line[j]) != std::string_view::npos) return j + 1;
  return i;
}

}  // namespace

TPerlFountain::TPerlFountain(TFountainData data) : TFountain(std::move(data), false) {}

// Colours the HTML in one body line between from and to. Nothing is carried to the next line, so a
// tag left open ends at to and the next body line starts as text.
void TPerlFountain::HtmlTags(std::string_view line, std::size_t from, std::size_t to,
                             std::vector<StyledRun>& runs) const {
  const TokenStyle& here = Item(perl::Here);
  const TokenStyle& tag = Item(perl::TagColor);
  std::size_t i = from;
  while (i < to) {
    const std::size_t lt = line.find_first_of("<&", i);
    if (lt == std::string_view::npos || lt >= to) break;
    Add(runs, i, lt, here);
    i = lt;
    if (line[i] == '&') {
      std::size_t j = i + 1;
      if (j < to && line[j] == '#') ++j;
      const std::size_t e = SkipWhile(line.substr(0, to), j, IsIdentChar);
      if (e > j && e < to && line[e] == ';') {
        Add(runs, i, e + 1, Item(perl::Ampersand));
        i = e + 1;
      } else {
        Add(runs, i, i + 1, here);
        ++i;
      }
      continue;
    }
    std::size_t j = i + 1;
    if (j < to && line[j] == '/') ++j;
    if (j >= to || !IsAlpha(line[j])) {
      Add(runs, i, j, here);
      i = j;
      continue;
    }
    Add(runs, i, j, tag);
    std::size_t e = SkipWhile(line.substr(0, to), j, [](char c) { return IsIdentChar(c) || c == '-' || c == ':'; });
    Add(runs, j, e, Item(perl::TagElement));
    i = e;
    // Set by "=" and cleared once a value is taken; blanks leave it alone, so in a = "b" the value
    // is still recognized.
    bool value = false;
    while (i < to && line[i] != '>') {
      const char c = line[i];
      if (IsBlank(c) || c == '/') {
        Add(runs, i, i + 1, tag);
        ++i;
      } else if (c == '=') {
        Add(runs, i, i + 1, tag);
        ++i;
        value = true;
      } else if (value) {
        if (c == '"' || c == '\'') {
          const std::size_t q = line.find(c, i + 1);
          e = q == std::string_view::npos || q >= to ? to : q + 1;
        } else {
          e = SkipWhile(line.substr(0, to), i, [](char ch) { return !IsBlank(ch) && ch != '>'; });
        }
        Add(runs, i, e, Item(perl::TagAttributeValue));
        i = e;
        value = false;
      } else {
        e = SkipWhile(line.substr(0, to), i, [](char ch) { return !IsBlank(ch) && ch != '>' && ch != '=' && ch != '/'; });
        Add(runs, i, e, Item(perl::TagAttribute));
        i = e;
      }
    }
    if (i < to) {
      Add(runs, i, i + 1, tag);
      ++i;
    }
  }
  Add(runs, i, to, here);
}

int TPerlFountain::HereBody(std::string_view line, int state, std::vector<StyledRun>& runs) const {
  const std::string term = terminators_.Get(state >> 8 & 0xFFFF);
  std::string_view l = line;
  if (state & kHereIndented) l.remove_prefix(SkipBlanks(line, 0));
  // The whole line must equal the terminator: with EOT, the line "EOT;" is still body. Leading
  // blanks are removed first only for the "<<~" form.
  if (l == term) {
    Add(runs, 0, line.size(), Item(perl::Here));
    return kCode;
  }
  if (Data().HereHtml) HtmlTags(line, 0, line.size(), runs);
  else Add(runs, 0, line.size(), Item(perl::Here));
  return state;
}

int TPerlFountain::Scan(std::string_view line, int state, std::vector<StyledRun>& runs) const {
  const std::size_t n = line.size();
  const TokenStyle& ank = Item(perl::Ank);
  const TokenStyle& symbol = Item(perl::Symbol);
  switch (state & 7) {
    case kPod:
      Add(runs, 0, n, Item(perl::Comment));
      return line.substr(0, 4) == "=cut" ? kCode : kPod;
    case kData: Add(runs, 0, n, Item(perl::Comment)); return kData;
    case kHere: return HereBody(line, state, runs);
    default: break;
  }

  int pendingHere = 0;  // the state a here-document on this line starts the next one with
  auto style = [&](QuoteKind k) -> const TokenStyle& {
    switch (k) {
      case qSingle: return Item(perl::SingleQuotation);
      case qDouble: return Item(perl::DoubleQuotation);
      case qBack: return Item(perl::BackQuotation);
      case qLiteral: return Item(perl::LiteralQuotation);
      default: return Item(perl::Pattern);
    }
  };
  // Continues a quote from j, colouring from start; returns its end, or npos
  // with q describing where the next line goes on.
  auto quote = [&](std::size_t start, std::size_t j, Quote& q) -> std::size_t {
    while (j < n) {
      // After s{a} the second part brings its own delimiters, which may differ, as in s{a} (b).
      // Blanks before them are passed over, and if the line ends first, awaiting goes into the
      // line state and the search resumes on the next line.
      if (q.awaiting) {
        j = SkipBlanks(line, j);
        if (j >= n) break;
        q.open = line[j];
        q.close = Closer(q.open);
        q.awaiting = false;
        ++j;
        continue;
      }
      const char c = line[j];
      // The next character is passed unseen, so \" or \/ ends nothing. j may land on n + 1, which
      // stops the loop; the run below ends at n anyway.
      if (c == '\\') {
        j += 2;
        continue;
      }
      // Variables inside "..." and `...` are interpolated: they keep their colour.
      if ((q.kind == qDouble || q.kind == qBack) && (c == '$' || c == '@')) {
        const std::size_t e = EndOfVariable(line, j);
        // A variable that contains the closing delimiter is not taken as one: in `echo $` the "$"
        // and the closing backquote would read as a punctuation variable and the quote would run
        // on.
        if (e > j + 1 && line.substr(j + 1, e - j - 1).find(q.close) == std::string_view::npos) {
          Add(runs, start, j, style(q.kind));
          Add(runs, j, e, Item(perl::PerlVar));
          start = j = e;
          continue;
        }
      }
      // In q{a{b}c} the inner "{" raises depth to 1, the first "}" brings it back to 0, and the
      // last one ends the quote.
      if (q.open != q.close && c == q.open) {
        ++q.depth;
      } else if (c == q.close) {
        if (q.depth > 0) {
          --q.depth;
        } else if (q.parts == 0) {
          ++j;
          if (q.kind == qPattern) j = SkipWhile(line, j, IsAlpha);  // modifiers
          Add(runs, start, j, style(q.kind));
          return j;
        } else {
          // In s/a/b/ parts starts at 1: the middle "/" brings it to 0 and also opens the
          // replacement. With brackets a fresh opener must come first.
          --q.parts;
          if (q.open != q.close) q.awaiting = true;
        }
      }
      ++j;
    }
    Add(runs, start, n, style(q.kind));
    return std::string_view::npos;
  };

  std::size_t i = 0;
  if ((state & 7) == kQuote) {
    Quote q = Quote::Unpack(state);
    const std::size_t e = quote(0, 0, q);
    if (e == std::string_view::npos) return q.Pack();
    i = e;
  }

  bool term = true;  // a term (not an operator) is expected: "/" starts a pattern
  while (i < n) {
    const char c = line[i];
    const char next = i + 1 < n ? line[i + 1] : '\0';
    if (IsBlank(c)) {
      const std::size_t j = SkipBlanks(line, i);
      Add(runs, i, j, ank);
      i = j;
      continue;
    }
    if (c == '#') {
      Add(runs, i, n, Item(perl::Comment));
      // Leaving by break lets a here-document begun earlier on the line still reach the return at
      // the end.
      break;
    }
    // POD opens only in the first column and before a letter, so an indented "=" is an operator.
    if (c == '=' && i == 0 && IsAlpha(next)) {
      Add(runs, 0, n, Item(perl::Comment));
      return line.substr(0, 4) == "=cut" ? kCode : kPod;
    }
    // "%" needs a term position: in "$a % $b" the variable has set term to false, so it stays an
    // operator.
    if (c == '$' || c == '@' || (c == '%' && term)) {
      const std::size_t e = EndOfVariable(line, i);
      if (e > i) {
        Add(runs, i, e, Item(perl::PerlVar));
        i = e;
        term = false;
        continue;
      }
    }
    if (c == '&' && next != '&' && (IsIdentStart(next) || next == '$' || next == ':')) {
      const std::size_t e = next == '$' ? EndOfVariable(line, i + 1) : SkipQualified(line, next == ':' ? i + 3 : i + 1);
      if (e > i + 1) {
        Add(runs, i, e, Item(perl::Ampersand));
        i = e;
        term = false;
        continue;
      }
    }
    // In "$x / 2" term is false after the variable, so "/" falls through to the symbol case
    // instead of opening a pattern.
    if (c == '\'' || c == '"' || c == '`' || (c == '/' && term)) {
      Quote q;
      q.kind = c == '\'' ? qSingle : c == '"' ? qDouble : c == '`' ? qBack : qPattern;
      q.open = q.close = c;
      const std::size_t e = quote(i, i + 1, q);
      // A here-document begun on this line goes before the open quote, because the next line is
      // its body and the state holds only one of the two.
      if (e == std::string_view::npos) return pendingHere ? pendingHere : q.Pack();
      i = e;
      term = false;
      continue;
    }
    // After a number, as in "1 << 3", term is false and this stays a shift.
    if (c == '<' && next == '<' && term) {
      std::size_t j = i + 2;
      const bool indented = j < n && line[j] == '~';
      if (indented) ++j;
      // b to e is the terminator's bare text, while j to end includes its quotes: for <<"EOT" they
      // cover EOT and "EOT". An end left at j means that no terminator was found.
      std::size_t b = j, e = j, end = j;
      if (j < n && (line[j] == '"' || line[j] == '\'')) {
        const std::size_t q = line.find(line[j], j + 1);
        if (q != std::string_view::npos) {
          b = j + 1;
          e = q;
          end = q + 1;
        }
      } else if (j < n && IsIdentStart(line[j])) {
        e = end = SkipIdent(line, j);
      }
      // A terminator is remembered for the lines that follow: a longer one is none.
      if (end > j && e - b <= kMaxTerminator) {
        Add(runs, i, end, Item(perl::Here));
        if (!pendingHere)
          pendingHere = kHere | terminators_.Intern(line.substr(b, e - b)) << 8 | (indented ? kHereIndented : 0);
        // The rest of the line is still code, as in print <<EOT . $x; and the body starts on the
        // next line.
        i = end;
        term = false;
        continue;
      }
    }
    if (IsIdentStart(c)) {
      const std::size_t e = SkipQualified(line, i);
      const std::string_view word = line.substr(i, e - i);
      std::size_t k = SkipBlanks(line, e);
      // A word before "=>" is a hash key, so "q => 1" opens no quote and "if => 1" is not coloured
      // as reserved.
      const bool fatComma = k + 1 < n && line[k] == '=' && line[k + 1] == '>';
      Quote q;
      // "#" is a delimiter only directly after the operator: q#a# is a quote, while in "q #a" it
      // starts a comment.
      bool isQuote = !fatComma && k < n && IsDelimiter(line[k]) && (k == e || line[k] != '#') &&
                     line[k] != '=' && line[k] != ',' && line[k] != ';' && line[k] != ')';
      if (word == "q" || word == "qq" || word == "qw") q.kind = qLiteral;
      else if (word == "qx") q.kind = qBack;
      else if (word == "m" || word == "qr") q.kind = qPattern;
      else if (word == "s" || word == "tr" || word == "y") {
        q.kind = qPattern;
        q.parts = 1;
      } else {
        isQuote = false;
      }
      // A hash key ($h{s}) and a method ($x->y) are no quotes.
      if ((i > 0 && line[i - 1] == '{' && k < n && line[k] == '}') || (i >= 2 && line[i - 2] == '-' && line[i - 1] == '>'))
        isQuote = false;
      if (isQuote) {
        q.open = line[k];
        q.close = Closer(q.open);
        const std::size_t end = quote(i, k + 1, q);
        if (end == std::string_view::npos) return pendingHere ? pendingHere : q.Pack();
        i = end;
        term = false;
        continue;
      }
      if (i == 0 && (word == "__END__" || word == "__DATA__")) {
        Add(runs, 0, e, ReserveStyle());
        Add(runs, e, n, Item(perl::Comment));
        return kData;
      }
      const bool reserved = !fatComma && IsReserved(word);
      Add(runs, i, e, reserved ? ReserveStyle() : ank);
      i = e;
      // After a reserved word a "/" opens a pattern; after another name it divides.
      term = reserved;
      continue;
    }
    if (IsDigit(c)) {
      std::size_t e;
      if (c == '0' && (next == 'x' || next == 'X' || next == 'b' || next == 'B')) {
        e = SkipWhile(line, i + 2, [](char ch) { return IsHexDigit(ch) || ch == '_'; });
      } else {
        e = SkipWhile(line, i, [](char ch) { return IsDigit(ch) || ch == '_'; });
        // A digit must follow ".", so "1..9" stays two numbers with a range between them.
        if (e + 1 < n && line[e] == '.' && IsDigit(line[e + 1])) e = SkipWhile(line, e + 1, [](char ch) { return IsDigit(ch) || ch == '_'; });
        if (e < n && (line[e] == 'e' || line[e] == 'E')) {
          std::size_t k = e + 1;
          if (k < n && (line[k] == '+' || line[k] == '-')) ++k;
          if (k < n && IsDigit(line[k])) e = SkipWhile(line, k, IsDigit);
        }
      }
      Add(runs, i, e, Item(perl::Int));
      i = e;
      term = false;
      continue;
    }
    if (IsHigh(c)) {
      const std::size_t e = SkipHigh(line, i);
      Add(runs, i, e, Item(perl::DBCS));
      i = e;
      continue;
    }
    Add(runs, i, i + 1, c > ' ' && c < 0x7F ? symbol : ank);
    // A closing bracket ends a term, so the "/" in "($a + $b) / 2" divides; other symbols leave a
    // term expected.
    term = c != ')' && c != ']' && c != '}';
    ++i;
  }
  return pendingHere;
}

}  // namespace lumora::editor
