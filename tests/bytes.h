// A byte string from numbers, for fixtures written byte by byte.
#pragma once

#include <initializer_list>
#include <string>

namespace lumora::testing_support {

inline std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s.push_back(static_cast<char>(x));
  return s;
}

}  // namespace lumora::testing_support
