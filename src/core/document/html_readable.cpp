// HTML as its reader sees it: character references decoded, script and style
// bodies dropped, block elements on lines of their own, and the source's
// layout whitespace folded the way a browser folds it.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/extract.h"
#include "core/text/bytescan.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c; }

// Tag and reference names are ASCII whatever the locale says of other bytes.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiHexDigit(char c) { return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view key) {
  if (at + key.size() > text.size()) return false;
  for (std::size_t k = 0; k < key.size(); ++k)
    if (LowerAscii(text[at + k]) != key[k]) return false;
  return true;
}

// Latin-1's named references, U+00A0 to U+00FF in order.
constexpr std::array<std::string_view, 96> kLatin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// Greek letters: capitals from U+0391, small from U+03B1 (U+03A2 and the
// final sigma's capital are not letters of their own).
constexpr std::array<std::string_view, 25> kGreekNames = {
    "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa", "lambda", "mu", "nu",
    "xi", "omicron", "pi", "rho", "sigmaf", "sigma", "tau", "upsilon", "phi", "chi", "psi", "omega"};

struct TNamed {
  std::string_view name;
  char32_t c;
};
constexpr TNamed kOtherNames[] = {
    {"amp", U'&'},        {"lt", U'<'},         {"gt", U'>'},         {"quot", U'"'},       {"apos", U'\''},
    {"OElig", 0x152},     {"oelig", 0x153},     {"Scaron", 0x160},    {"scaron", 0x161},    {"Yuml", 0x178},
    {"fnof", 0x192},      {"circ", 0x2C6},      {"tilde", 0x2DC},     {"ensp", 0x2002},     {"emsp", 0x2003},
    {"thinsp", 0x2009},   {"zwnj", 0x200C},     {"zwj", 0x200D},      {"lrm", 0x200E},      {"rlm", 0x200F},
    {"ndash", 0x2013},    {"mdash", 0x2014},    {"lsquo", 0x2018},    {"rsquo", 0x2019},    {"sbquo", 0x201A},
    {"ldquo", 0x201C},    {"rdquo", 0x201D},    {"bdquo", 0x201E},    {"dagger", 0x2020},   {"Dagger", 0x2021},
    {"bull", 0x2022},     {"hellip", 0x2026},   {"permil", 0x2030},   {"prime", 0x2032},    {"Prime", 0x2033},
    {"lsaquo", 0x2039},   {"rsaquo", 0x203A},   {"oline", 0x203E},    {"frasl", 0x2044},    {"euro", 0x20AC},
    {"trade", 0x2122},    {"larr", 0x2190},     {"uarr", 0x2191},     {"rarr", 0x2192},     {"darr", 0x2193},
    {"harr", 0x2194},     {"lArr", 0x21D0},     {"uArr", 0x21D1},     {"rArr", 0x21D2},     {"dArr", 0x21D3},
    {"hArr", 0x21D4},     {"forall", 0x2200},   {"part", 0x2202},     {"exist", 0x2203},    {"empty", 0x2205},
    {"nabla", 0x2207},    {"isin", 0x2208},     {"notin", 0x2209},    {"ni", 0x220B},       {"prod", 0x220F},
    {"sum", 0x2211},      {"minus", 0x2212},    {"lowast", 0x2217},   {"radic", 0x221A},    {"prop", 0x221D},
    {"infin", 0x221E},    {"ang", 0x2220},      {"and", 0x2227},      {"or", 0x2228},       {"cap", 0x2229},
    {"cup", 0x222A},      {"int", 0x222B},      {"there4", 0x2234},   {"sim", 0x223C},      {"cong", 0x2245},
    {"asymp", 0x2248},    {"ne", 0x2260},       {"equiv", 0x2261},    {"le", 0x2264},       {"ge", 0x2265},
    {"sub", 0x2282},      {"sup", 0x2283},      {"nsub", 0x2284},     {"sube", 0x2286},     {"supe", 0x2287},
    {"oplus", 0x2295},    {"otimes", 0x2297},   {"perp", 0x22A5},     {"sdot", 0x22C5},     {"lceil", 0x2308},
    {"rceil", 0x2309},    {"lfloor", 0x230A},   {"rfloor", 0x230B},   {"lang", 0x2329},     {"rang", 0x232A},
    {"loz", 0x25CA},      {"spades", 0x2660},   {"clubs", 0x2663},    {"hearts", 0x2665},   {"diams", 0x2666},
    {"thetasym", 0x3D1},  {"upsih", 0x3D2},     {"piv", 0x3D6},       {"weierp", 0x2118},   {"image", 0x2111},
    {"real", 0x211C},     {"alefsym", 0x2135},  {"crarr", 0x21B5},
};

// The character a reference's name stands for (names are case-sensitive), or 0.
char32_t NamedReference(std::string_view name) {
  for (std::size_t k = 0; k < kLatin1Names.size(); ++k)
    if (kLatin1Names[k] == name) return static_cast<char32_t>(0xA0 + k);
  for (std::size_t k = 0; k < kGreekNames.size(); ++k) {
    if (kGreekNames[k] == name) return static_cast<char32_t>(0x3B1 + k);
    // Capitals: the same names with a capital first letter, except the final sigma.
    if (k != 17 && name.size() == kGreekNames[k].size() && name[0] == kGreekNames[k][0] - 0x20 &&
        name.substr(1) == kGreekNames[k].substr(1))
      return static_cast<char32_t>(0x391 + k);
  }
  for (const TNamed& n : kOtherNames)
    if (n.name == name) return n.c;
  // The few that old pages write in capitals.
  static constexpr TNamed kCapitals[] = {{"AMP", U'&'}, {"LT", U'<'}, {"GT", U'>'},
                                         {"QUOT", U'"'}, {"COPY", 0xA9}, {"REG", 0xAE}};
  for (const TNamed& n : kCapitals)
    if (n.name == name) return n.c;
  return 0;
}

// The references that old pages write without their semicolon.
bool LegacyWithoutSemicolon(std::string_view name) {
  for (std::string_view legacy : {"nbsp", "amp", "lt", "gt", "quot", "copy", "reg", "AMP", "LT", "GT", "QUOT", "COPY",
                                  "REG"})
    if (name == legacy) return true;
  return false;
}

// Decodes the reference at text[at] == '&'; returns the bytes it takes, 0 when
// it is none (the '&' then stands for itself).
std::size_t Reference(std::string_view text, std::size_t at, char32_t& c) {
  std::size_t i = at + 1;
  if (i < text.size() && text[i] == '#') {
    ++i;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    const std::size_t digits = i;
    unsigned long long v = 0;
    while (i < text.size() && i - digits < 8) {
      const char d = text[i];
      int n;
      if (d >= '0' && d <= '9') n = d - '0';
      else if (hex && d >= 'a' && d <= 'f') n = d - 'a' + 10;
      else if (hex && d >= 'A' && d <= 'F') n = d - 'A' + 10;
      else break;
      v = v * (hex ? 16 : 10) + static_cast<unsigned>(n);
      ++i;
    }
    if (i == digits) return 0;
    while (i < text.size() && IsAsciiHexDigit(text[i])) ++i;  // too long: U+FFFD
    if (i < text.size() && text[i] == ';') ++i;
    const bool valid = v > 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF) && i - digits <= 9;
    c = valid ? static_cast<char32_t>(v) : U'\uFFFD';
    return i - at;
  }
  while (i < text.size() && i - at <= 10 && (IsAsciiLetter(text[i]) || IsAsciiDigit(text[i]))) ++i;
  const std::string_view name = text.substr(at + 1, i - at - 1);
  if (name.empty()) return 0;
  const char32_t named = NamedReference(name);
  if (!named) return 0;
  if (i < text.size() && text[i] == ';') {
    c = named;
    return i + 1 - at;
  }
  if (!LegacyWithoutSemicolon(name)) return 0;
  c = named;
  return i - at;
}

// Elements that start a new line, before and after them (name lower-case).
bool IsBlock(std::string_view name) {
  if (name.empty()) return false;
  const auto in = [&](std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // By the first letter: most tags are no block, and this spares comparing.
  switch (name[0]) {
    case 'a': return in({"address", "article", "aside"});
    case 'b': return in({"blockquote", "body"});
    case 'c': return in({"caption", "center"});
    case 'd': return in({"dd", "details", "dialog", "div", "dl", "dt"});
    case 'f': return in({"fieldset", "figcaption", "figure", "footer", "form"});
    case 'h': return in({"h1", "h2", "h3", "h4", "h5", "h6", "header", "hgroup", "hr", "html", "head"});
    case 'l': return in({"li", "legend"});
    case 'm': return in({"main", "menu"});
    case 'n': return in({"nav", "noscript"});
    case 'o': return in({"ol", "option"});
    case 'p': return in({"p", "pre"});
    case 's': return in({"section", "summary"});
    case 't': return in({"table", "tbody", "tfoot", "thead", "title", "tr", "textarea"});
    case 'u': return in({"ul"});
    default: return false;
  }
}

// A character that East Asian text sets without spaces between words: a line
// break between two of them is no space to a reader.
bool IsWide(char32_t c) { return c >= 0x2E80 && Cp932Width(c) == 2; }

class TReadableWriter {
 public:
  // source: the whole page; every text handed in is a part of it, so that
  // where it stands tells the source line.
  explicit TReadableWriter(std::string_view source)
      : source_(source), hasCr_(source.find('\r') != std::string_view::npos) {
    out_.reserve(source.size());
  }

  void Text(std::string_view s) {
    const std::size_t base = static_cast<std::size_t>(s.data() - source_.data());
    for (std::size_t i = 0; i < s.size();) {
      const char b = s[i];
      if (!pre_ && IsSpace(b)) {
        // A run of blanks (the source's indentation) folds to one.
        bool lineBreak = false;
        i = BlankRunEnd(s, i, lineBreak);
        Blank(lineBreak);
        continue;
      }
      if (pre_ && (b == '\r' || b == '\n')) {
        // Inside <pre> the source's line ends are the text's.
        if (b == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        Break(true, base + i);
        ++i;
        continue;
      }
      std::size_t next = i;
      const char32_t c = NextCodePoint(s, next);
      // The characters up to the next blank follow the first as they stand:
      // only the last of them is remembered. In well-formed UTF-8 no blank
      // byte lies inside a character, so the blank is found by bytes.
      const std::size_t end = NextBlank(s, next);
      Char(c, s.substr(i, end - i), base + i);
      if (end > next) last_ = LastCodePoint(s.substr(next, end - next));
      i = end;
    }
  }
  void Reference(char32_t c, std::size_t at) { Char(c, Utf8Of(c), at); }

  // Outside <pre>, blanks at source[i] up to a "<" fold into the blank to
  // come: true, with i moved past them. False, and i as it was, otherwise.
  bool Blanks(std::string_view source, std::size_t& i) {
    if (pre_ || !IsSpace(source[i])) return false;
    bool lineBreak = false;
    const std::size_t j = BlankRunEnd(source, i, lineBreak);
    if (j < source.size() && source[j] != '<') return false;
    Blank(lineBreak);
    i = j;
    return true;
  }

  // A new line unless the text is at the start of one; always for <br>. at:
  // where in the source the break comes from.
  void Break(bool always, std::size_t at) {
    pendingSpace_ = pendingBreak_ = false;
    if (always || !atLineStart_) {
      if (lines_.back() == 0) lines_.back() = LineAt(at);
      out_ += "\r\n";
      lines_.push_back(0);
      atLineStart_ = true;
      last_ = 0;
    }
  }
  void SetPre(bool on) { pre_ = on; }
  // A table cell after the first of its row: a TAB between them.
  void Cell() {
    pendingSpace_ = pendingBreak_ = false;
    if (!atLineStart_) {
      out_.push_back('\t');
      last_ = U'\t';
    }
  }

  std::string Take(std::vector<std::size_t>* sourceLines) {
    // No line of blanks at the end. A CR LF that came from references ("&#13;&#10;")
    // has no line of its own in lines_: the first entry always stays.
    while (out_.size() >= 2 && out_.compare(out_.size() - 2, 2, "\r\n") == 0) {
      out_.resize(out_.size() - 2);
      if (lines_.size() > 1) lines_.pop_back();
    }
    if (sourceLines) {
      std::size_t previous = 1;
      for (std::size_t& l : lines_) previous = l = l ? l : previous;
      *sourceLines = std::move(lines_);
    }
    return std::move(out_);
  }

 private:
  // The end of the run of blanks at s[from] (a blank); lineBreak is set when
  // a CR or LF is among them.
  static std::size_t BlankRunEnd(std::string_view s, std::size_t from, bool& lineBreak) {
    std::size_t i = from;
    do {
      lineBreak = lineBreak || s[i] == '\n' || s[i] == '\r';
      ++i;
    } while (i < s.size() && IsSpace(s[i]));
    return i;
  }
  // A run of blanks becomes one space, written before the next character.
  void Blank(bool lineBreak) {
    pendingSpace_ = true;
    pendingBreak_ = pendingBreak_ || lineBreak;
  }

  // The first blank at or after from, or s.size(). Blanks are control bytes,
  // and text holds few other control bytes: those are stepped over.
  static std::size_t NextBlank(std::string_view s, std::size_t from) {
    for (std::size_t i = from;; ++i) {
      i = FindByteAtMost(s, i, ' ');
      if (i == s.size() || IsSpace(s[i])) return i;
    }
  }
  // The last character of a run that is not empty.
  static char32_t LastCodePoint(std::string_view run) {
    std::size_t at = run.size() - 1;
    for (int k = 0; k < 3 && at > 0 && (static_cast<unsigned char>(run[at]) & 0xC0) == 0x80; ++k) --at;
    return NextCodePoint(run, at);
  }

  // The source line (1-based) of the byte at source_[at], counted up to and
  // with that byte; a page read with its own line ends counts them as the
  // editor does. Asked for in the order of the page, so counting goes on from
  // where it stopped.
  std::size_t LineAt(std::size_t at) {
    if (at >= counted_) {
      line_ += hasCr_ ? CountLineEnds(source_, counted_, at + 1)
                      : CountByte(source_.substr(counted_, at + 1 - counted_), '\n');
      counted_ = at + 1;
    }
    return line_;
  }

  void Char(char32_t c, std::string_view bytes, std::size_t at) {
    if (pendingSpace_ && !atLineStart_) {
      // A browser drops a source line break between two East Asian characters.
      if (!(pendingBreak_ && IsWide(last_) && IsWide(c))) out_.push_back(' ');
    }
    pendingSpace_ = pendingBreak_ = false;
    if (atLineStart_ && lines_.back() == 0) lines_.back() = LineAt(at);
    out_.append(bytes);
    atLineStart_ = false;
    last_ = c;
  }

  std::string_view source_;
  bool hasCr_;
  std::string out_;
  bool atLineStart_ = true;
  bool pendingSpace_ = false;
  bool pendingBreak_ = false;
  bool pre_ = false;
  char32_t last_ = 0;
  std::size_t line_ = 1;     // the source line of source_[counted_ - 1]
  std::size_t counted_ = 0;  // source bytes counted into line_
  std::vector<std::size_t> lines_{0};  // the source line of each output line; 0 while unknown
};

}  // namespace

bool ReadableTextMayHold(std::string_view page, std::string_view literal) {
  if (literal.empty()) return true;
  // Blanks and line ends are made from any layout whitespace or tag.
  for (char b : literal)
    if (static_cast<unsigned char>(b) <= 0x20) return true;
  // Every character of the reader's text is the page's own or comes from a
  // reference, so the literal stands in the page as it is (the usual case,
  // looked at first), or its first character comes from a reference, or some
  // of its first characters stand in the page and a tag, a blank or a
  // reference follows them.
  if (FindBytes(page, literal) != std::string_view::npos) return true;
  std::size_t firstEnd = 0;
  const char32_t first = NextCodePoint(literal, firstEnd);
  for (std::size_t at = page.find('&'); at != std::string_view::npos; at = page.find('&', at + 1)) {
    char32_t c = 0;
    if (Reference(page, at, c) && c == first) return true;
  }
  const std::string_view head = literal.substr(0, firstEnd);
  for (std::size_t at = FindBytes(page, head); at != std::string_view::npos; at = FindBytes(page, head, at + 1)) {
    for (std::size_t m = firstEnd;; ++m) {
      if (m == literal.size()) return true;
      if (at + m >= page.size()) break;
      const char next = page[at + m];
      if ((static_cast<unsigned char>(literal[m]) & 0xC0) != 0x80 && (next == '<' || next == '&' || IsSpace(next)))
        return true;
      if (next != literal[m]) break;
    }
  }
  return false;
}

std::string HtmlToReadableText(std::string_view text, std::vector<std::size_t>* sourceLines) {
  TReadableWriter w(text);
  std::size_t i = 0;
  const std::size_t n = text.size();
  int preDepth = 0;
  while (i < n) {
    const char ch = text[i];
    if (ch == '&') {
      char32_t c = 0;
      const std::size_t used = Reference(text, i, c);
      if (used) {
        w.Reference(c, i);
        i += used;
      } else {
        w.Text(text.substr(i, 1));
        ++i;
      }
      continue;
    }
    if (ch != '<') {
      // Layout between tags (a line end and indentation) is only a blank to come.
      if (w.Blanks(text, i)) continue;
      const std::size_t end = FindEitherByte(text, i + 1, '<', '&');
      w.Text(text.substr(i, end - i));
      i = end;
      continue;
    }
    // A comment, a declaration or a processing instruction: no text.
    if (i + 1 < n && text[i + 1] == '!' && StartsWithNoCase(text, i, "<!--")) {
      const std::size_t end = text.find("-->", i + 4);
      i = end == std::string_view::npos ? n : end + 3;
      continue;
    }
    const std::size_t tagStart = i;
    std::size_t j = i + 1;
    const bool closing = j < n && text[j] == '/';
    if (closing) ++j;
    const std::size_t nameStart = j;
    // A tag's name starts with a letter.
    if (j < n && IsAsciiLetter(text[j]))
      while (j < n && (IsAsciiLetter(text[j]) || IsAsciiDigit(text[j]) || text[j] == '-' || text[j] == ':')) ++j;
    if (j == nameStart && !(j < n && (text[j] == '!' || text[j] == '?'))) {
      // "<" followed by no name ("a < b"): the character itself.
      w.Text(text.substr(i, 1));
      ++i;
      continue;
    }
    // Every name this reader acts on is short; a longer one is no block.
    char lowered[16];
    const std::size_t nameLength = j - nameStart;
    std::string_view name;
    if (nameLength <= sizeof lowered) {
      for (std::size_t k = 0; k < nameLength; ++k) lowered[k] = LowerAscii(text[nameStart + k]);
      name = std::string_view(lowered, nameLength);
    }
    // The tag's end: the first ">" outside quoted attribute values.
    // Tags are short: a byte at a time, quotes skipped by a search.
    for (; j < n && text[j] != '>'; ++j) {
      if (text[j] == '"' || text[j] == '\'') {
        const std::size_t close = text.find(text[j], j + 1);
        if (close == std::string_view::npos) {
          j = n;
          break;
        }
        j = close;
      }
    }
    i = j < n ? j + 1 : n;
    if (name == "br") {
      w.Break(true, tagStart);
    } else if (!closing && (name == "script" || name == "style")) {
      // The body is code, not text: up to the closing tag.
      char closeTag[8] = {'<', '/'};
      std::copy(name.begin(), name.end(), closeTag + 2);
      const std::string_view close(closeTag, name.size() + 2);
      std::size_t k = i;
      while (k < n && !StartsWithNoCase(text, k, close)) {
        k = text.find('<', k + 1);
        if (k == std::string_view::npos) k = n;
      }
      const std::size_t gt = k < n ? text.find('>', k) : std::string_view::npos;
      i = gt == std::string_view::npos ? n : gt + 1;
    } else if (IsBlock(name)) {
      w.Break(false, tagStart);
      if (name == "pre") {
        preDepth = std::max(0, preDepth + (closing ? -1 : 1));
        w.SetPre(preDepth > 0);
      }
    } else if (!closing && (name == "td" || name == "th")) {
      w.Cell();
    }
  }
  return w.Take(sourceLines);
}

}  // namespace lumora
