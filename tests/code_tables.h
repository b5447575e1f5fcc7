// Reads the code tables in tests/data that come from outside our converters
// (see tests/data/make-code-tables.py).
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/text/utf8.h"

namespace lumora::testing_support {

struct TCodeTable {
  std::map<unsigned, std::u32string> rows;  // first byte -> the characters of its second bytes
  std::map<unsigned, char32_t> singles;      // single byte -> character
  std::map<unsigned, unsigned> written;      // code -> the code an encoder writes for its character
};

inline constexpr char32_t kNoCharacter = 0xFFFD;

inline TCodeTable ReadCodeTable(const std::string& name) {
  TCodeTable t;
  std::ifstream in(std::string(LUMORA_TEST_DATA) + "/" + name, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind, a, b;
    fields >> kind >> a;
    const unsigned code = static_cast<unsigned>(std::strtoul(a.c_str(), nullptr, 16));
    if (kind == "row") {
      t.rows[code] = ToU32(line.substr(line.find(' ', 4) + 1));
    } else if (kind == "single" && fields >> b) {
      t.singles[code] = static_cast<char32_t>(std::strtoul(b.c_str(), nullptr, 16));
    } else if (kind == "dup" && fields >> b) {
      t.written[code] = static_cast<unsigned>(std::strtoul(b.c_str(), nullptr, 16));
    }
  }
  return t;
}

}  // namespace lumora::testing_support
