/*
 * Reverses text by visible character and converts between a list of strings and one line of
 * delimited, optionally quoted fields. Reversal fills a buffer of the same size from its end,
 * taking clusters from ICU or, for ASCII or when ICU fails, single code points. Joining quotes
 * whatever splitting at commas would otherwise break apart, so the two must keep the same rules
 * for blanks and quotes.
 */
#include "core/text/textutil.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

#include "core/text/utf8.h"

namespace lumora {

namespace {

// The user-perceived characters of a UTF-8 text, by ICU's grapheme-cluster rules.
class TGraphemeBreaks {
 public:
  TGraphemeBreaks() {
    UErrorCode status = U_ZERO_ERROR;
    breaks_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) breaks_.reset();
  }
  // Calls each(start, end) for every cluster in order; false when ICU cannot.
  template <typename F>
  bool ForEach(std::string_view s, F each) {
    if (!breaks_) return false;
    UErrorCode status = U_ZERO_ERROR;
    // Boundaries in a UText are native indexes, here byte offsets into s, so callers can slice s
    // with them directly.
    UText* text = utext_openUTF8(nullptr, s.data(), static_cast<int64_t>(s.size()), &status);
    if (U_FAILURE(status)) return false;
    breaks_->setText(text, status);
    if (U_FAILURE(status)) {
      utext_close(text);
      return false;
    }
    int32_t start = breaks_->first();
    for (int32_t end = breaks_->next(); end != icu::BreakIterator::DONE; start = end, end = breaks_->next())
      each(static_cast<std::size_t>(start), static_cast<std::size_t>(end));
    // The iterator holds its own shallow clone, so this UText can be closed; that clone still
    // refers to s until the next setText.
    utext_close(text);
    return true;
  }

 private:
  std::unique_ptr<icu::BreakIterator> breaks_;
};

}  // namespace

// CR LF stays together on both paths: "ab\r\nc" becomes "c\r\nba".
std::string ReverseString(std::string_view s) {
  std::string out(s.size(), '\0');
  std::size_t w = s.size();
  const bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) {
    // A base with its combining marks, a flag, an emoji with its skin tone:
    // each moves as one character.
    thread_local TGraphemeBreaks graphemes;
    const bool done = graphemes.ForEach(s, [&](std::size_t start, std::size_t end) {
      w -= end - start;
      out.replace(w, end - start, s.substr(start, end - start));
    });
    // Unless the clusters covered every byte, the loop below starts again from the end and
    // overwrites all of out.
    if (done && w == 0) return out;
    w = s.size();
  }
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t len;
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      len = 2;
    } else {
      // Clipped to what is left, so a sequence cut off at the end cannot take w below zero.
      len = std::min(Utf8SeqLength(static_cast<unsigned char>(s[i])), s.size() - i);
    }
    w -= len;
    out.replace(w, len, s.substr(i, len));
    i += len;
  }
  return out;
}

namespace {
// Control characters count as blanks. Without the cast, UTF-8 bytes would be negative where char
// is signed and count too.
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }
}  // namespace

// Blanks separate fields as the delimiter does: "a b,c" gives three. Blank input gives none, and
// an unclosed quote runs to the end.
std::vector<std::string> SplitCommaList(std::string_view line, char delimiter) {
  std::vector<std::string> fields;
  const std::size_t n = line.size();
  std::size_t p = 0;
  while (p < n && IsBlank(line[p])) ++p;
  while (p < n) {
    std::string field;
    if (line[p] == '"') {
      ++p;
      while (p < n) {
        if (line[p] == '"') {
          if (p + 1 < n && line[p + 1] == '"') {
            field.push_back('"');
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        field.push_back(line[p++]);
      }
    } else {
      const std::size_t start = p;
      while (p < n && !IsBlank(line[p]) && line[p] != delimiter) ++p;
      field.assign(line.substr(start, p - start));
    }
    fields.push_back(std::move(field));
    while (p < n && IsBlank(line[p])) ++p;
    if (p < n && line[p] == delimiter) {
      // A delimiter as the last byte has an empty field after it, which the loop would not reach:
      // "a," gives "a" and "".
      if (p + 1 == n) fields.emplace_back();
      ++p;
      while (p < n && IsBlank(line[p])) ++p;
    }
  }
  return fields;
}

// Looks for a comma whatever delimiter the reader uses. Inner quotes are doubled: a"b becomes
// "a""b".
std::string QuoteCommaField(std::string_view field) {
  bool quote = false;
  for (char c : field) {
    if (c == ',' || c == '"' || IsBlank(c)) {
      quote = true;
      break;
    }
  }
  if (!quote) return std::string(field);
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// One empty field gives the same empty text as an empty list.
std::string JoinCommaText(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k) out.push_back(',');
    out += QuoteCommaField(fields[k]);
  }
  return out;
}

}  // namespace lumora
