// The character-code listing of the code panel: each character of a text with
// its Shift_JIS (code page 932), Unicode (UTF-16) and JIS X 0208 codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// Longer texts (in code page 932 bytes) are listed by their first characters only.
inline constexpr std::size_t kCodeListMaxBytes = 100;
inline constexpr std::size_t kCodeListKeptChars = 100;

// One row per UTF-16 unit. Codes are upper-case hexadecimal; a character that
// code page 932 cannot hold has empty Shift_JIS and JIS cells, and the second
// unit of a surrogate pair has only its Unicode cell.
struct TCharCodeRow {
  std::string character;  // for display: control characters as their pictures (U+2400...)
  std::string sjis;       // two or four digits
  std::string unicode;    // four digits
  std::string jis;        // four digits for a two-byte code, the byte for one byte, "*" for half-width katakana
  bool operator==(const TCharCodeRow&) const = default;
};

struct TCharCodeListing {
  std::size_t count = 0;  // characters of the whole text
  std::string listed;     // the part that is listed
  std::vector<TCharCodeRow> rows;
};

TCharCodeListing ListCharCodes(std::string_view text);
// The same for a text of wholeCount characters of which text is the start,
// long enough to hold what is listed (the whole text, or more than 400 bytes).
TCharCodeListing ListCharCodes(std::string_view text, std::size_t wholeCount);

// The JIS X 0208 code of a two-byte Shift_JIS code, computed from its bytes
// without a table (user-defined rows give codes past 0x7E7E).
std::uint32_t JisOfSjis(std::uint32_t sjis);

}  // namespace lumora
