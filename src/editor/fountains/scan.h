// Character tests and run building shared by the fountains' scanners.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "editor/model/syntax.h"

namespace lumora::editor::scan {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsIdentStart(char c) { return IsAlpha(c) || c == '_'; }
inline bool IsIdentChar(char c) { return IsAlpha(c) || IsDigit(c) || c == '_'; }
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline bool IsHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }
inline bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Appends [start, end) in style, joining a run of the same style just before
// it. Bytes in the editor's own colours get no run.
inline void Add(std::vector<StyledRun>& runs, std::size_t start, std::size_t end, const TokenStyle& style) {
  if (start >= end || style == TokenStyle{}) return;
  if (!runs.empty() && runs.back().end == start && runs.back().style == style) {
    runs.back().end = end;
    return;
  }
  runs.push_back({start, end, style});
}

template <class Pred>
std::size_t SkipWhile(std::string_view s, std::size_t i, Pred p) {
  while (i < s.size() && p(s[i])) ++i;
  return i;
}

inline std::size_t SkipIdent(std::string_view s, std::size_t i) { return SkipWhile(s, i, IsIdentChar); }
inline std::size_t SkipBlanks(std::string_view s, std::size_t i) { return SkipWhile(s, i, IsBlank); }
inline std::size_t SkipHigh(std::string_view s, std::size_t i) { return SkipWhile(s, i, IsHigh); }

}  // namespace lumora::editor::scan
