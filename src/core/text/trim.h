// Blanks at both ends of a text: every character up to U+0020 (space, tab,
// CR, LF and the other control characters), as the program trims user input.
#pragma once

#include <string_view>

namespace lumora {

inline std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

}  // namespace lumora
