/*
 * Reverses text by character and converts between lists of fields and delimited lines.
 * JoinCommaText passes each field through QuoteCommaField, which quotes whatever would end an
 * unquoted field when SplitCommaList reads the line with its default comma. Both directions share
 * IsBlank, so a change to it alters splitting and quoting together.
 */
#include "core/text/textutil.h"

#include <algorithm>

#include "core/text/utf8.h"

namespace lumora {

std::string ReverseString(std::string_view s) {
  std::string out(s.size(), '\0');
  std::size_t w = s.size();
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t len;
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      len = 2;
    } else {
      // A sequence cut off by the end of the text is clipped to the bytes left, so w cannot drop
      // below zero.
      len = std::min(Utf8SeqLength(static_cast<unsigned char>(s[i])), s.size() - i);
    }
    // The output is as long as the input and is filled from its end while i walks forward.
    w -= len;
    out.replace(w, len, s.substr(i, len));
    i += len;
  }
  return out;
}

namespace {
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }
}  // namespace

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
          // A doubled quote is tested before a closing one: "a""b" in quotes yields a"b as one
          // field.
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
      // Empty when the delimiter comes at once, so a,,b gives three fields.
      field.assign(line.substr(start, p - start));
    }
    fields.push_back(std::move(field));
    while (p < n && IsBlank(line[p])) ++p;
    if (p < n && line[p] == delimiter) {
      // The loop is about to end, so the empty field after a final delimiter is added here: "a,"
      // gives "a" and "".
      if (p + 1 == n) fields.emplace_back();
      ++p;
      while (p < n && IsBlank(line[p])) ++p;
    }
  }
  return fields;
}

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

std::string JoinCommaText(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k) out.push_back(',');
    out += QuoteCommaField(fields[k]);
  }
  return out;
}

}  // namespace lumora
