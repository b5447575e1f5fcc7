/*
 * Orders grid rows by one column's text and keeps the direction that header presses choose.
 * SortRowOrder builds one SortKey per row, sorts the keys together with their row numbers and
 * returns only the numbers, so the rows themselves are not moved. Press changes only the state;
 * the caller passes descending() on to SortRowOrder.
 */
#include "core/search/sortgrid.h"

#include <algorithm>
#include <numeric>

#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {

// With soBoth each press flips the direction, whichever column it falls on. ascending_ starts
// true, so the first press sorts descending.
bool TStrSortState::Press(int column, std::string_view caption) {
  switch (ops_) {
    case TSortOps::soNon: return false;
    case TSortOps::soUponly: ascending_ = true; break;
    case TSortOps::soDownOnly: ascending_ = false; break;
    case TSortOps::soBoth: ascending_ = !ascending_; break;
  }
  column_ = column;
  caption_.assign(caption);
  sorted_ = true;
  return true;
}

std::string SortKey(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const char32_t c = NextCodePoint(text, i);
    const std::uint32_t code = IsRawByte(c) ? RawByteValue(c) : cp932::Encode(c);
    if (code == cp932::kNoCode) {
      key.push_back(static_cast<char>(0xFD));
      key.append(text.substr(at, i - at));
    } else if (code > 0xFF) {
      key.push_back(static_cast<char>(code >> 8));
      key.push_back(static_cast<char>(code & 0xFF));
    } else {
      // Only a letter is upper-cased: the second byte of a two-byte
      // character may fall in a..z too (ファ is 83 74 83 40).
      key.push_back(static_cast<char>(code >= 'a' && code <= 'z' ? code - 0x20 : code));
    }
  }
  return key;
}

std::vector<std::size_t> SortRowOrder(const std::vector<std::vector<std::string>>& rows, std::size_t column,
                                      bool descending) {
  std::vector<std::pair<std::string, std::size_t>> keyed;
  keyed.reserve(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // A row too short for the column gets an empty key, which sorts before every non-empty one.
    keyed.emplace_back(column < rows[r].size() ? SortKey(rows[r][column]) : std::string(), r);
  }
  // std::string compares as unsigned bytes (char_traits<char>::compare is memcmp).
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::size_t> order;
  order.reserve(rows.size());
  for (const auto& k : keyed) order.push_back(k.second);
  // Reversing also turns round rows with equal keys: keys B, A, A give 1, 2, 0 ascending and 0, 2,
  // 1 descending.
  if (descending) std::reverse(order.begin(), order.end());
  return order;
}

}  // namespace lumora
