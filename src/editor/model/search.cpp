#include "editor/model/search.h"

#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora::editor {

// Reads the document text as characters from a line position; pos runs over
// the line's bytes, then its CR (pos == size) and LF (size + 1).
struct TextMatcher::Reader {
  TextDocument::LineCursor cur;
  std::string_view s;
  std::size_t pos;
  bool last;
  Reader(TextDocument::LineCursor c, std::size_t p) : cur(c), s(c.Text()), pos(p), last(c.IsLast()) {}
  // The last line has no line end, so the text stops at its size. Callers test this before Next,
  // which would otherwise supply a CR that is not in the document.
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
      // In a line "ab", positions 2 and 3 give CR and LF; position 4 is then position 0 of the
      // next line.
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

// Pattern and text both pass through here, so a match is plain equality of keys. Voiced kana
// written as two half-width characters cannot be folded one by one; the constructor and TryAt each
// join them, and must do so alike.
char32_t TextMatcher::Key(char32_t c) const {
  if (options_ & SearchOption::NoMatchZenkaku) c = WidenHalfWidth(c);
  if (!(options_ & SearchOption::MatchCase)) c = FoldLetterCase(c);
  return c;
}

namespace {

// The options that Key and TryAt read. Others, such as the direction, leave keys and table
// unchanged, so SameAs ignores them.
constexpr SearchOptions kMatcherFlags = SearchOption::MatchCase | SearchOption::WholeWord |
                                        SearchOption::NoMatchZenkaku | SearchOption::IncludeCRLF |
                                        SearchOption::IncludeSpace;

// The first byte of the UTF-8 form of a BMP character.
unsigned char LeadByte(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  if (c < 0x800) return static_cast<unsigned char>(0xC0 | (c >> 6));
  // For example, U+30A2 shifted right by 12 is 3, which gives 0xE3.
  return static_cast<unsigned char>(0xE0 | (c >> 12));
}

}  // namespace

bool TextMatcher::SameAs(std::string_view pattern, SearchOptions options) const {
  return pattern == pattern_ && (options & kMatcherFlags) == (options_ & kMatcherFlags);
}

TextMatcher::TextMatcher(std::string_view pattern, SearchOptions options)
    : pattern_(pattern), options_(options) {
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
    if (Key(c) == k0) first_[LeadByte(c)] = true;
  }
  if (k0 >= 0x10000) first_[static_cast<unsigned char>(Utf8Of(k0)[0])] = true;
  if (zen && k0 >= 0x30A1 && k0 <= 0x30FA) first_[0xEF] = true;  // ｶﾞ and the like
}

// Returns the hit's length in document bytes, which can differ from the pattern's. The cursor is a
// copy, so reading on into later lines does not move the caller's.
std::optional<std::size_t> TextMatcher::TryAt(TextDocument::LineCursor cur, std::size_t pos) const {
  const bool zen = options_ & SearchOption::NoMatchZenkaku;
  const bool skipBreaks = options_ & SearchOption::IncludeCRLF;
  const bool skipSpace = options_ & SearchOption::IncludeSpace;
  Reader r(cur, pos);
  std::size_t len = 0;
  // Reads one unit to compare, a character or a joined kana pair, and adds its bytes to len. The
  // position test keeps a pair within one line.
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
  // A CR LF pair is one line end: no hit starts on its LF or ends on its CR.
  if (pos == r.s.size() + 1) return std::nullopt;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    for (;;) {
      if (r.AtEnd()) return std::nullopt;
      char32_t raw;
      const char32_t k = unit(raw);
      if (k == keys_[i]) break;
      // Skipping starts after the first key has matched, so a hit never begins with skipped
      // characters, but their bytes count: "ab" found across a line end with IncludeCRLF has
      // length 1 + 2 + 1 = 4. Keys are compared first, so a blank in the pattern can still match a
      // blank.
      const bool skippable = i > 0 && ((skipBreaks && (raw == U'\r' || raw == U'\n')) ||
                                       (skipSpace && (raw == U' ' || raw == U'\t' || raw == 0x3000)));
      if (!skippable) return std::nullopt;
    }
  }
  if (!r.AtEnd() && r.pos == r.s.size() + 1) return std::nullopt;
  if (options_ & SearchOption::WholeWord) {
    // The character before the hit must be a delimiter (or the text start),
    // the hit's first must not be one, and the one after must be one.
    Reader b(cur, pos);
    if (IsWordDelimiter(b.Peek())) return std::nullopt;
    char32_t before = 0;
    bool atStart = false;
    if (pos == 0) {
      // The cursor shows one line at a time, so the LF that ends the previous line is filled in by
      // hand.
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
  // For an offset on a line end the difference is the line's size or one more, which TryAt reads
  // as CR or LF.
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
      // UTF-8 continuation bytes are never set in the table, so although k moves by bytes, a hit
      // starts only at a character.
      if (!first_[p[k]]) continue;
      if (auto n = TryAt(cur, k)) return SearchHit{base + k, *n};
    }
    if (cur.IsLast()) break;
    // The larger of the two keeps a start on the LF from going back to the CR: in a line of 2
    // bytes, col 3 tries position 3 alone.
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
  // A hit must end by point. Every key takes at least one byte of the text, so
  // no hit that starts later than this can; folding may make a hit shorter
  // than the search string (ﾊﾟｿｺﾝ for パソコン), so its own length cannot bound it.
  if (point < keys_.size()) return std::nullopt;
  const std::size_t limit = point - keys_.size();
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
        if (auto n = TryAt(cur, k); n && base + k + *n <= point) return SearchHit{base + k, *n};
      }
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    for (std::size_t k = std::min(col + 1, s.size()); k-- > 0;) {
      if (!first_[p[k]]) continue;
      if (auto n = TryAt(cur, k); n && base + k + *n <= point) return SearchHit{base + k, *n};
    }
  }
  return std::nullopt;
}

}  // namespace lumora::editor
