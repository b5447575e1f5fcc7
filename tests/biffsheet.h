// A BIFF2 worksheet read back for the tests: the records walked, the fixed
// ones (BOF, CODEPAGE, DIMENSIONS, the four FONTs, EOF) checked, the cells
// returned. Anything out of shape is named in problems.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/text/cp932.h"

namespace lumora::testing_support {

using TBiffValue = std::variant<int, double, std::string>;  // INTEGER, NUMBER, LABEL (code page 932)

struct TBiffCell {
  int row, col;
  TBiffValue value;
  // Equality includes the kind of record: an INTEGER 1 and a NUMBER 1.0 differ, because the
  // variant compares the held alternative first.
  bool operator==(const TBiffCell&) const = default;
};

// The cells keep the order of their records. Empty problems means every check passed.
struct TBiffSheet {
  int rows = 0, cols = 0;  // as DIMENSIONS gives them
  std::vector<TBiffCell> cells;
  std::vector<std::string> problems;
};

// Low byte first: A4 03 gives 0x03A4, which is 932. The caller makes sure that at + 1 lies inside
// s; the unsigned casts stop bytes from 0x80 up from being sign-extended.
inline std::uint16_t BiffU16(std::string_view s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

// Splits the bytes into records first, then checks them by position. A problem is noted and
// reading goes on, except when there are too few records to index.
inline TBiffSheet ReadBiffSheet(const std::string& bytes) {
  TBiffSheet sheet;
  const auto problem = [&](std::string text) { sheet.problems.push_back(std::move(text)); };
  struct Record {
    std::uint16_t type;
    std::string data;
  };
  std::vector<Record> recs;
  std::size_t p = 0;
  while (p + 4 <= bytes.size()) {
    const std::uint16_t type = BiffU16(bytes, p), len = BiffU16(bytes, p + 2);
    // p stays at the overlong record, so "trailing bytes" is reported as well.
    if (p + 4 + len > bytes.size()) {
      problem("record runs past the end");
      break;
    }
    recs.push_back({type, bytes.substr(p + 4, len)});
    p += 4 + len;
  }
  if (p != bytes.size()) problem("trailing bytes");
  // Seven fixed records and the EOF make eight; the indexing below relies on them.
  if (recs.size() < 8) {
    problem("too few records");
    return sheet;
  }
  // The length is given because the literal contains zero bytes, where a plain C string would end.
  if (recs[0].type != 0x0009 || recs[0].data != std::string("\x02\x00\x10\x00", 4)) problem("no BOF of a worksheet");
  if (recs[1].type != 0x0042 || recs[1].data != std::string("\xA4\x03", 2)) problem("no CODEPAGE 932");
  const Record& dim = recs[2];
  if (dim.type != 0x0000 || dim.data.size() != 8 || BiffU16(dim.data, 0) != 0 || BiffU16(dim.data, 4) != 0) {
    problem("bad DIMENSIONS");
  } else {
    sheet.rows = BiffU16(dim.data, 2);
    sheet.cols = BiffU16(dim.data, 6);
  }
  const std::uint16_t flags[] = {0, 1, 2, 4};
  for (std::size_t k = 0; k < 4; ++k) {
    const Record& f = recs[3 + k];
    // The name takes 15 bytes in code page 932, so 5 + 15 gives the 20.
    if (f.type != 0x0031 || f.data.size() != 20 || BiffU16(f.data, 0) != 220 || BiffU16(f.data, 2) != flags[k] ||
        f.data[4] != 15 || f.data.substr(5) != Utf8ToSjis("ＭＳ Ｐゴシック")) {
      problem("bad FONT " + std::to_string(k));
    }
  }
  if (recs.back().type != 0x000A || !recs.back().data.empty()) problem("no EOF at the end");
  for (std::size_t k = 7; k + 1 < recs.size(); ++k) {
    const Record& r = recs[k];
    // At least 8 bytes, so that the LABEL test below can read its length at offset 7.
    if (r.data.size() < 8 || r.data.substr(4, 3) != std::string(3, '\0')) {
      problem("bad cell header in record " + std::to_string(k));
      continue;
    }
    TBiffCell c{BiffU16(r.data, 0), BiffU16(r.data, 2), 0};
    // Values start at offset 7: 7 + 2 bytes make an INTEGER, 7 + 8 a NUMBER.
    if (r.type == 0x0002 && r.data.size() == 9) {
      c.value = static_cast<int>(BiffU16(r.data, 7));
    } else if (r.type == 0x0003 && r.data.size() == 15) {
      double d;
      std::memcpy(&d, r.data.data() + 7, 8);
      c.value = d;
    } else if (r.type == 0x0004 && r.data.size() == 8u + static_cast<unsigned char>(r.data[7])) {
      c.value = r.data.substr(8);
    } else {
      problem("unexpected record " + std::to_string(r.type) + " of " + std::to_string(r.data.size()) + " bytes");
      continue;
    }
    sheet.cells.push_back(c);
  }
  return sheet;
}

}  // namespace lumora::testing_support
