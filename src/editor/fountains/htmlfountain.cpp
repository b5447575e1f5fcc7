// HTML: comments (the bracket item "<!--" to "-->"), tags with their element,
// attributes and values (a tag may go on over several lines), character
// references ("&amp;", "&#12354;") and web and mail addresses in the text.
#include "editor/fountains/fountain.h"
#include "editor/fountains/scan.h"
#include "editor/model/links.h"

namespace lumora::editor {
namespace {

using namespace scan;

// Apart from kBracket, which carries its item number in bits 8 to 15, the mode is the whole line
// state. Scan returns it as it stands at the line's end, so a tag broken after "href=" resumes in
// kValue and the next line's first word is still coloured as the value.
enum Mode {
  kText = 0,
  kBracket = 1,
  kTag = 2,         // after the element or a value: an attribute may follow
  kAttribute = 3,   // after an attribute's name: "=" may follow
  kValue = 4,       // after "=": the value follows
  kValueDq = 5,     // inside a value in double quotes
  kValueSq = 6,     // inside a value in single quotes
  kStrDq = 7,       // inside a quoted string of a tag that is no value (<!DOCTYPE ... "...">)
  kStrSq = 8,
};

bool IsNameChar(char c) { return IsIdentChar(c) || c == ':' || c == '-' || c == '.' || IsHigh(c); }
bool IsAttrChar(char c) {
  return !IsBlank(c) && c != '=' && c != '>' && c != '/' && c != '"' && c != '\'' && c != '<';
}

// A character reference at line[i] ('&'): its end, or i when there is none.
std::size_t EndOfReference(std::string_view line, std::size_t i) {
  // Traced: "&#65;" skips "#", takes 65 and then ";", returning i + 5. A bare "&#" stops at i + 2
  // and an "&" before a blank at i + 1, and both give i for no reference. The ";" is optional, so
  // "&amp" counts too.
  std::size_t j = i + 1;
  if (j < line.size() && line[j] == '#') {
    ++j;
    if (j < line.size() && (line[j] == 'x' || line[j] == 'X')) j = SkipWhile(line, j + 1, IsHexDigit);
    else j = SkipWhile(line, j, IsDigit);
    if (j == i + 2) return i;
  } else {
    j = SkipWhile(line, j, IsIdentChar);
    if (j == i + 1) return i;
  }
  if (j < line.size() && line[j] == ';') ++j;
  return j;
}

}  // namespace

THTMLFountain::THTMLFountain(TFountainData data) : TFountain(std::move(data), true) {}

int THTMLFountain::Scan(std::string_view line, int state, std::vector<StyledRun>& runs) const {
  const std::size_t n = line.size();
  const TokenStyle& tag = Item(html::TagColor);
  int mode = state & 0xFF;
  std::size_t i = 0;
  if (mode == kBracket) {
    const int k = state >> 8 & 0xFF;
    mode = kText;
    // The list may have shrunk since the state was made; an item number outside it is dropped and
    // the line starts as text.
    if (k < BracketCount()) {
      const std::size_t e = ScanBracket(line, 0, k, runs);
      if (e == std::string_view::npos) return state;
      i = e;
    }
  }
  // Links are looked up at most once per line and only when plain text is reached, so lines wholly
  // inside a tag or comment skip the search.
  std::vector<LinkRange> links;
  std::size_t nextLink = 0;
  bool linksFound = false;

  while (i < n) {
    const char c = line[i];
    if (mode == kText) {
      // Brackets come before the "<" test, or "<!--" would be opened as a tag.
      if (const int k = BracketAt(line, i); k >= 0) {
        const std::size_t e = ScanBracket(line, i, k, runs);
        if (e == std::string_view::npos) return kBracket | k << 8;
        i = e;
        continue;
      }
      // A "<" followed by anything else, as in "a < b", stays text.
      if (c == '<' && i + 1 < n && (IsAlpha(line[i + 1]) || line[i + 1] == '/' || line[i + 1] == '!' || line[i + 1] == '?')) {
        std::size_t j = i + 1;
        if (line[j] == '/' || line[j] == '!' || line[j] == '?') ++j;
        Add(runs, i, j, tag);
        const std::size_t e = SkipWhile(line, j, IsNameChar);
        Add(runs, j, e, IsReserved(line.substr(j, e - j)) ? ReserveStyle() : Item(html::TagElement));
        i = e;
        mode = kTag;
        continue;
      }
      if (c == '&') {
        const std::size_t e = EndOfReference(line, i);
        if (e > i) {
          Add(runs, i, e, Item(html::Ampersand));
          i = e;
          continue;
        }
      }
      if (!linksFound) {
        links = FindLinks(line);
        linksFound = true;
      }
      while (nextLink < links.size() && links[nextLink].start < i) ++nextLink;
      // nextLink only moves forward, past links that began inside stretches already coloured, such
      // as an attribute value.
      if (nextLink < links.size() && links[nextLink].start == i) {
        const LinkRange& l = links[nextLink];
        Add(runs, i, i + l.length, Item(l.kind == LinkKind::Mail ? html::Mail : html::Url));
        i += l.length;
        continue;
      }
      ++i;
      continue;
    }
    // Reached only at the start of a line that continues a quoted string: a string opened further
    // on either closes there or returns its mode.
    if (mode == kValueDq || mode == kValueSq || mode == kStrDq || mode == kStrSq) {
      const char quote = mode == kValueDq || mode == kStrDq ? '"' : '\'';
      const std::size_t q = line.find(quote, i);
      const std::size_t e = q == std::string_view::npos ? n : q + 1;
      Add(runs, i, e, Item(mode == kValueDq || mode == kValueSq ? html::TagAttributeValue : html::Str));
      if (q == std::string_view::npos) return mode;
      i = e;
      mode = kTag;
      continue;
    }
    // Inside a tag.
    if (IsBlank(c)) {
      const std::size_t e = SkipBlanks(line, i);
      Add(runs, i, e, tag);
      i = e;
    } else if (c == '>') {
      Add(runs, i, i + 1, tag);
      ++i;
      mode = kText;
    } else if (c == '"' || c == '\'') {
      // A quote after "=" opens a value, any other a plain string. The search for the closing
      // quote passes over ">", so <a title="x>y"> stays one tag.
      mode = mode == kValue ? (c == '"' ? kValueDq : kValueSq) : (c == '"' ? kStrDq : kStrSq);
      const std::size_t q = line.find(c, i + 1);
      const std::size_t e = q == std::string_view::npos ? n : q + 1;
      Add(runs, i, e, Item(mode == kValueDq || mode == kValueSq ? html::TagAttributeValue : html::Str));
      if (q == std::string_view::npos) return mode;
      i = e;
      mode = kTag;
    } else if (mode == kValue) {
      // An unquoted value runs to a blank or ">", so the slashes in href=/a/b belong to it.
      const std::size_t e = SkipWhile(line, i, [](char ch) { return !IsBlank(ch) && ch != '>'; });
      Add(runs, i, e, Item(html::TagAttributeValue));
      i = e;
      mode = kTag;
    } else if (c == '=' || c == '/' || c == '?') {
      Add(runs, i, i + 1, tag);
      if (c == '=') mode = kValue;
      ++i;
    } else {
      // Only "<" fails IsAttrChar here; the i + 1 keeps the loop moving past it.
      const std::size_t e = IsAttrChar(c) ? SkipWhile(line, i, IsAttrChar) : i + 1;
      Add(runs, i, e, Item(html::TagAttribute));
      i = e;
      mode = kAttribute;
    }
  }
  return mode;
}

}  // namespace lumora::editor
