#include "editor/model/search.h"

#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora::editor {
namespace {

// Full-width forms (code page 932 codes) of the ASCII characters that are not
// digits or letters.
struct WidePunct {
  char ascii;
  std::uint16_t code;
};
constexpr WidePunct kWidePunct[] = {
    {' ', 0x8140}, {'!', 0x8149}, {'"', 0x8168}, {'#', 0x8194}, {'$', 0x8190}, {'%', 0x8193},
    {'&', 0x8195}, {'\'', 0x8166}, {'(', 0x8169}, {')', 0x816A}, {'*', 0x8196}, {'+', 0x817B},
    {',', 0x8143}, {'-', 0x817C}, {'.', 0x8144}, {'/', 0x815E}, {':', 0x8146}, {';', 0x8147},
    {'<', 0x8183}, {'=', 0x8181}, {'>', 0x8184}, {'?', 0x8148}, {'@', 0x8197}, {'[', 0x816D},
    {'\\', 0x818F}, {']', 0x816E}, {'^', 0x814F}, {'_', 0x8151}, {'`', 0x814D}, {'{', 0x816F},
    {'|', 0x8162}, {'}', 0x8170}, {'~', 0x8150},
};
// Half-width U+FF61..U+FF65 and U+FF70, U+FF9E, U+FF9F by their codes.
constexpr std::uint16_t kWideKanaPunct[] = {0x8142, 0x8175, 0x8176, 0x8141, 0x8145};
// Half-width katakana U+FF66..U+FF9D in order.
constexpr const char* kWideKana =
    "ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";

struct WidenTable {
  char32_t ascii[0x80] = {};
  char32_t kana[0x3F] = {};  // U+FF61..U+FF9F
  WidenTable() {
    auto dec = [](std::uint16_t code) {
      return static_cast<char32_t>(cp932::DecodePair(static_cast<unsigned char>(code >> 8),
                                                     static_cast<unsigned char>(code & 0xFF)));
    };
    for (char32_t c = 0; c < 0x80; ++c) ascii[c] = c;
    for (char32_t c = '0'; c <= '9'; ++c) ascii[c] = 0xFF10 + (c - '0');
    for (char32_t c = 'A'; c <= 'Z'; ++c) ascii[c] = 0xFF21 + (c - 'A');
    for (char32_t c = 'a'; c <= 'z'; ++c) ascii[c] = 0xFF41 + (c - 'a');
    for (const auto& p : kWidePunct) ascii[static_cast<unsigned char>(p.ascii)] = dec(p.code);
    for (int k = 0; k < 5; ++k) kana[k] = dec(kWideKanaPunct[k]);
    const std::u32string wk = ToU32(kWideKana);
    for (std::size_t k = 0; k < wk.size(); ++k) kana[5 + k] = wk[k];
    kana[0x3D] = dec(0x814A);  // voiced mark
    kana[0x3E] = dec(0x814B);  // semi-voiced mark
  }
};

const WidenTable& Widen() {
  static const WidenTable t;
  return t;
}

bool IsHalfWidthKana(char32_t c) { return c >= 0xFF66 && c <= 0xFF9D; }

}  // namespace

char32_t FoldLetterCase(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;        // full-width Latin
  if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return c + 0x20;  // Greek
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;        // Cyrillic
  if (c == 0x0401) return 0x0451;                         // Ё
  if (c >= 0x2160 && c <= 0x2169) return c + 0x10;        // roman numerals
  return c;
}

char32_t WidenHalfWidth(char32_t c) {
  if (c < 0x80) return Widen().ascii[c];
  if (c >= 0xFF61 && c <= 0xFF9F) return Widen().kana[c - 0xFF61];
  return c;
}

char32_t VoicedKana(char32_t k, char32_t mark) {
  auto in = [&](std::u32string_view set) { return set.find(k) != std::u32string_view::npos; };
  if (mark == 0xFF9E) {
    if (k == U'ウ') return U'ヴ';
    if (in(U"カキクケコサシスセソタチツテトハヒフヘホ")) return k + 1;
  } else if (mark == 0xFF9F) {
    if (in(U"ハヒフヘホ")) return k + 2;
  }
  return 0;
}

bool IsWordDelimiter(char32_t c) {
  std::uint32_t code = IsRawByte(c) ? RawByteValue(c) : cp932::Encode(c);
  if (code == cp932::kNoCode || code > 0xFF) return false;
  const std::uint32_t b = code;
  return b <= 0x2F || (b >= 0x3A && b <= 0x40) || (b >= 0x5B && b <= 0x60) || (b >= 0x7B && b <= 0x80) ||
         (b >= 0xA0 && b <= 0xA5) || b >= 0xFD;
}

// Reads the document text as characters from a line position; pos runs over
// the line's bytes, then its CR (pos == size) and LF (size + 1).
struct TextMatcher::Reader {
  TextDocument::LineCursor cur;
  std::string_view s;
  std::size_t pos;
  bool last;
  Reader(TextDocument::LineCursor c, std::size_t p) : cur(c), s(c.Text()), pos(p), last(c.IsLast()) {}
  bool AtEnd() const { return last && pos >= s.size(); }
  char32_t Peek() const {
    if (pos < s.size()) return CodePointAt(s, pos);
    return pos == s.size() ? U'\r' : U'\n';
  }
  // Returns the character and the bytes it takes.
  char32_t Next(std::size_t& bytes) {
    char32_t c;
    if (pos < s.size()) {
      const std::size_t p0 = pos;
      c = NextCodePoint(s, pos);
      bytes = pos - p0;
    } else {
      c = pos == s.size() ? U'\r' : U'\n';
      ++pos;
      bytes = 1;
      if (pos == s.size() + 2) {
        cur.Next();
        s = cur.Text();
        pos = 0;
        last = cur.IsLast();
      }
    }
    return c;
  }
};

char32_t TextMatcher::Key(char32_t c) const {
  if (options_ & SearchOption::NoMatchZenkaku) c = WidenHalfWidth(c);
  if (!(options_ & SearchOption::MatchCase)) c = FoldLetterCase(c);
  return c;
}

TextMatcher::TextMatcher(std::string_view pattern, SearchOptions options) : pattern_(pattern), options_(options) {
  const bool zen = options_ & SearchOption::NoMatchZenkaku;
  const std::u32string p = ToU32(pattern);
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (zen && IsHalfWidthKana(p[i]) && i + 1 < p.size()) {
      if (char32_t v = VoicedKana(WidenHalfWidth(p[i]), p[i + 1])) {
        keys_.push_back(v);
        ++i;
        continue;
      }
    }
    keys_.push_back(Key(p[i]));
  }
  if (keys_.empty()) return;
  // Every character whose key equals the first key may start a hit; note the
  // lead bytes of their UTF-8 forms so the scan decodes only at those.
  const char32_t k0 = keys_[0];
  for (char32_t c = 0; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (Key(c) == k0) first_[static_cast<unsigned char>(Utf8Of(c)[0])] = true;
  }
  if (k0 >= 0x10000) first_[static_cast<unsigned char>(Utf8Of(k0)[0])] = true;
  if (zen && k0 >= 0x30A1 && k0 <= 0x30FA) first_[0xEF] = true;  // ｶﾞ and the like
}

std::optional<std::size_t> TextMatcher::TryAt(TextDocument::LineCursor cur, std::size_t pos) const {
  const bool zen = options_ & SearchOption::NoMatchZenkaku;
  const bool skipBreaks = options_ & SearchOption::IncludeCRLF;
  const bool skipSpace = options_ & SearchOption::IncludeSpace;
  Reader r(cur, pos);
  std::size_t len = 0;
  auto unit = [&](char32_t& raw) -> char32_t {
    std::size_t n = 0;
    raw = r.Next(n);
    len += n;
    if (zen && IsHalfWidthKana(raw) && r.pos < r.s.size()) {
      if (char32_t v = VoicedKana(WidenHalfWidth(raw), r.Peek())) {
        r.Next(n);
        len += n;
        return v;
      }
    }
    return Key(raw);
  };
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    for (;;) {
      if (r.AtEnd()) return std::nullopt;
      char32_t raw;
      const char32_t k = unit(raw);
      if (k == keys_[i]) break;
      const bool skippable = i > 0 && ((skipBreaks && (raw == U'\r' || raw == U'\n')) ||
                                       (skipSpace && (raw == U' ' || raw == U'\t' || raw == 0x3000)));
      if (!skippable) return std::nullopt;
    }
  }
  if (options_ & SearchOption::WholeWord) {
    // The character before the hit must be a delimiter (or the text start),
    // the hit's first must not be one, and the one after must be one.
    Reader b(cur, pos);
    if (IsWordDelimiter(b.Peek())) return std::nullopt;
    char32_t before = 0;
    bool atStart = false;
    if (pos == 0) {
      if (cur.LineIndex() == 0) atStart = true; else before = U'\n';
    } else if (pos <= b.s.size()) {
      before = CodePointAt(b.s, PrevCodePointStart(b.s, pos));
    } else {
      before = U'\r';
    }
    if (!atStart && !IsWordDelimiter(before)) return std::nullopt;
    if (!r.AtEnd() && !IsWordDelimiter(r.Peek())) return std::nullopt;
  }
  return len;
}

std::optional<SearchHit> TextMatcher::MatchAt(const TextDocument& doc, std::size_t offset) const {
  if (keys_.empty() || offset > doc.Length()) return std::nullopt;
  const std::size_t line = doc.LineOfOffset(offset);
  if (auto n = TryAt(TextDocument::LineCursor(doc, line), offset - doc.LineStart(line))) {
    return SearchHit{offset, *n};
  }
  return std::nullopt;
}

std::optional<SearchHit> TextMatcher::FindForward(const TextDocument& doc, std::size_t from) const {
  if (keys_.empty() || from > doc.Length()) return std::nullopt;
  std::size_t line = doc.LineOfOffset(from);
  std::size_t base = doc.LineStart(line);
  std::size_t col = from - base;
  for (TextDocument::LineCursor cur(doc, line); cur.Valid(); cur.Next()) {
    const std::string_view s = cur.Text();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    for (std::size_t k = col; k < s.size(); ++k) {
      if (!first_[p[k]]) continue;
      if (auto n = TryAt(cur, k)) return SearchHit{base + k, *n};
    }
    if (cur.IsLast()) break;
    for (std::size_t k = std::max(col, s.size()); k < s.size() + 2; ++k) {
      if (!first_[static_cast<unsigned char>(k == s.size() ? '\r' : '\n')]) continue;
      if (auto n = TryAt(cur, k)) return SearchHit{base + k, *n};
    }
    base += s.size() + 2;
    col = 0;
  }
  return std::nullopt;
}

std::optional<SearchHit> TextMatcher::FindBackward(const TextDocument& doc, std::size_t point) const {
  if (keys_.empty()) return std::nullopt;
  point = std::min(point, doc.Length());
  if (point < pattern_.size()) return std::nullopt;
  const std::size_t limit = point - pattern_.size();
  std::size_t line = doc.LineOfOffset(limit);
  std::size_t base = doc.LineStart(line);
  std::size_t col = limit - base;  // the latest start allowed in this line
  for (TextDocument::LineCursor cur(doc, line); cur.Valid(); cur.Prev()) {
    const std::string_view s = cur.Text();
    if (cur.LineIndex() != line) {
      base -= s.size() + 2;
      col = s.size() + 1;
    }
    if (!cur.IsLast()) {
      for (std::size_t k = s.size() + 2; k-- > s.size();) {
        if (k > col || !first_[static_cast<unsigned char>(k == s.size() ? '\r' : '\n')]) continue;
        if (auto n = TryAt(cur, k)) return SearchHit{base + k, *n};
      }
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    for (std::size_t k = std::min(col + 1, s.size()); k-- > 0;) {
      if (!first_[p[k]]) continue;
      if (auto n = TryAt(cur, k)) return SearchHit{base + k, *n};
    }
  }
  return std::nullopt;
}

}  // namespace lumora::editor
