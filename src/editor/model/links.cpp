/*
 * Finds web and mail addresses by scanning a line from left to right. A known prefix at a word
 * boundary starts a link that runs on over URL characters, while a mail address is noticed at its
 * '@' and grown to both sides from there. FindLinksNear cuts a window around a byte range, runs
 * FindLinks on it and shifts the results back to line offsets.
 */
#include "editor/model/links.h"

#include <algorithm>
#include <cstring>

namespace lumora::editor {
namespace {

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool IsUrlChar(char c) {
  // strchr also finds the terminating zero, so a zero byte is ruled out first. Bytes above 0x7F
  // are in no set, so a multi-byte character ends an address.
  return IsAlnum(c) || (c != 0 && std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr);
}
bool IsMailLocalChar(char c) { return IsAlnum(c) || (c != 0 && std::strchr("._%+-", c) != nullptr); }
bool IsDomainChar(char c) { return IsAlnum(c) || c == '-' || c == '.'; }
// Only s is folded, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char a = s[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (a != prefix[i]) return false;
  }
  return true;
}

// Drops sentence punctuation that ends an address.
std::size_t TrimTail(std::string_view s, std::size_t b, std::size_t e) {
  while (e > b && std::strchr(".,;:!?'\")]", s[e - 1]) != nullptr) {
    // A closing bracket stays when the address opened one.
    if (s[e - 1] == ')' && s.substr(b, e - b).find('(') != std::string_view::npos) break;
    --e;
  }
  return e;
}

}  // namespace

std::vector<LinkRange> FindLinks(std::string_view s) {
  static constexpr std::string_view kPrefixes[] = {"https://", "http://", "ftp://", "file://", "mailto:", "www."};
  std::vector<LinkRange> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const bool boundary = i == 0 || !IsAlnum(s[i - 1]);
    if (boundary && IsAlnum(s[i])) {
      bool found = false;
      for (std::string_view p : kPrefixes) {
        if (!StartsWithNoCase(s.substr(i), p)) continue;
        std::size_t e = i + p.size();
        while (e < s.size() && IsUrlChar(s[e])) ++e;
        e = TrimTail(s, i, e);
        if (e > i + p.size()) {
          out.push_back({i, e - i, p == "mailto:" ? LinkKind::Mail : LinkKind::Url});
          i = e;
          found = true;
        }
        break;
      }
      if (found) continue;
    }
    if (s[i] == '@' && i > 0 && IsMailLocalChar(s[i - 1])) {
      std::size_t b = i;
      while (b > 0 && IsMailLocalChar(s[b - 1])) --b;
      while (b < i && s[b] == '.') ++b;
      std::size_t e = i + 1;
      while (e < s.size() && IsDomainChar(s[e])) ++e;
      while (e > i + 1 && (s[e - 1] == '.' || s[e - 1] == '-')) --e;
      const std::string_view domain = s.substr(i + 1, e - i - 1);
      const std::size_t dot = domain.rfind('.');
      const bool inUrl = !out.empty() && out.back().start + out.back().length > b;
      if (b < i && dot != std::string_view::npos && dot > 0 && dot + 2 <= domain.size() && !inUrl) {
        out.push_back({b, e - b, LinkKind::Mail});
        i = e;
        continue;
      }
    }
    ++i;
  }
  return out;
}

std::vector<LinkRange> FindLinksNear(std::string_view s, std::size_t from, std::size_t to) {
  from = std::min(from, s.size());
  to = std::clamp(to, from, s.size());
  // Widen the range to bytes that cannot be part of any address, so an
  // address that crosses either end is seen whole.
  auto partOfLink = [](char c) { return IsUrlChar(c) || IsMailLocalChar(c); };
  // Stopping at a byte outside every address also keeps the word boundary test at the window's
  // start the same as in the whole line, unless kLinkReach cuts the widening short.
  std::size_t a = from, b = to;
  while (a > 0 && from - a < kLinkReach && partOfLink(s[a - 1])) --a;
  while (b < s.size() && b - to < kLinkReach && partOfLink(s[b])) ++b;
  std::vector<LinkRange> out;
  for (LinkRange l : FindLinks(s.substr(a, b - a))) {
    l.start += a;
    // A link that merely touches the range is left out. An empty range asks for the link at that
    // byte: with from = to = 5, a link at [5, 9) fails here, as 5 < 5 is false, but passes the
    // second test.
    if (l.start < to && l.start + l.length > from) out.push_back(l);
    else if (from == to && l.start <= from && from < l.start + l.length) out.push_back(l);
  }
  return out;
}

}  // namespace lumora::editor
