#include "core/analysis/xbiff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

#include "core/analysis/indexlists.h"
#include "core/analysis/wordbreak.h"
#include "core/document/marlfileunit.h"
#include "core/text/cp932.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// A BIFF2 file read back record by record.
struct Record {
  std::uint16_t type;
  std::string data;
};

std::uint16_t U16(std::string_view s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

std::vector<Record> ReadRecords(const std::string& bytes) {
  std::vector<Record> out;
  std::size_t p = 0;
  while (p + 4 <= bytes.size()) {
    const std::uint16_t type = U16(bytes, p), len = U16(bytes, p + 2);
    EXPECT_LE(p + 4 + len, bytes.size()) << "record runs past the end";
    out.push_back({type, bytes.substr(p + 4, len)});
    p += 4 + len;
  }
  EXPECT_EQ(p, bytes.size()) << "trailing bytes";
  return out;
}

using CellValue = std::variant<int, double, std::string>;  // INTEGER, NUMBER, LABEL (code page 932)
struct Cell {
  int row, col;
  CellValue value;
  bool operator==(const Cell&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Cell& c) {
  os << "(" << c.row << "," << c.col << ",";
  std::visit([&](const auto& v) { os << v; }, c.value);
  return os << ")";
}

// Checks the fixed records and returns the cells; rows and cols get DIMENSIONS.
std::vector<Cell> ReadSheet(const std::string& bytes, int& rows, int& cols) {
  const std::vector<Record> recs = ReadRecords(bytes);
  std::vector<Cell> cells;
  if (recs.size() < 8) {
    ADD_FAILURE() << "too few records";
    return cells;
  }
  EXPECT_EQ(recs[0].type, 0x0009);
  EXPECT_EQ(recs[0].data, std::string("\x02\x00\x10\x00", 4));
  EXPECT_EQ(recs[1].type, 0x0042);  // CODEPAGE
  EXPECT_EQ(recs[1].data, std::string("\xA4\x03", 2));
  const Record& dim = recs[2];
  EXPECT_EQ(dim.type, 0x0000);
  EXPECT_EQ(dim.data.size(), 8u);
  EXPECT_EQ(U16(dim.data, 0), 0);
  EXPECT_EQ(U16(dim.data, 4), 0);
  rows = U16(dim.data, 2);
  cols = U16(dim.data, 6);
  const std::uint16_t flags[] = {0, 1, 2, 4};
  for (int k = 0; k < 4; ++k) {
    const Record& f = recs[static_cast<std::size_t>(3 + k)];
    EXPECT_EQ(f.type, 0x0031);
    EXPECT_EQ(f.data.size(), 20u);
    EXPECT_EQ(U16(f.data, 0), 220);
    EXPECT_EQ(U16(f.data, 2), flags[k]);
    EXPECT_EQ(f.data[4], 15);
    EXPECT_EQ(f.data.substr(5), Utf8ToSjis("ＭＳ Ｐゴシック"));
  }
  EXPECT_EQ(recs.back().type, 0x000A);
  EXPECT_TRUE(recs.back().data.empty());
  for (std::size_t k = 7; k + 1 < recs.size(); ++k) {
    const Record& r = recs[k];
    EXPECT_EQ(r.data.substr(4, 3), std::string(3, '\0'));
    Cell c{U16(r.data, 0), U16(r.data, 2), 0};
    if (r.type == 0x0002) {
      EXPECT_EQ(r.data.size(), 9u);
      c.value = static_cast<int>(U16(r.data, 7));
    } else if (r.type == 0x0003) {
      EXPECT_EQ(r.data.size(), 15u);
      double d;
      std::memcpy(&d, r.data.data() + 7, 8);
      c.value = d;
    } else if (r.type == 0x0004) {
      const auto n = static_cast<unsigned char>(r.data[7]);
      EXPECT_EQ(r.data.size(), 8u + n);
      c.value = r.data.substr(8);
    } else {
      ADD_FAILURE() << "unexpected record " << r.type;
    }
    cells.push_back(c);
  }
  return cells;
}

std::string Sjis(const char* s) { return Utf8ToSjis(s); }

class BiffFile : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("lumora-xbiff-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const char* name) const { return (dir / name).string(); }
};

std::vector<Cell> Header() {
  std::vector<Cell> h;
  int k = 0;
  for (const char* f : {"NO", "WORD", "ORDER", "INDEX", "FREQ", "LENGTH", "BYTE"}) h.push_back({0, k++, std::string(f)});
  return h;
}

TEST_F(BiffFile, StatisticsOfABA) {
  TWordBreakEngine e;
  e.SortType = 4;
  e.Analyze("a b a", 1, 5);
  TWordGrid g;
  e.FillWordGrid(g);
  TXBiff biff;
  std::vector<int> progress;
  biff.OnProgress = [&](TXBiff&, int p) { progress.push_back(p); };
  biff.Write(Path("s.xls"), StatisticsExportLines(g, true));
  int rows = 0, cols = 0;
  const auto cells = ReadSheet(ReadWholeFile(Path("s.xls")), rows, cols);
  EXPECT_EQ(rows, 6);
  EXPECT_EQ(cols, 10);
  std::vector<Cell> want = Header();
  for (const Cell& c : std::vector<Cell>{{1, 0, 1}, {1, 1, std::string("a")}, {1, 2, 1}, {1, 3, 1}, {1, 4, 2},
                                         {1, 5, 1}, {1, 6, 1}, {2, 0, 2}, {2, 1, std::string("b")}, {2, 2, 1},
                                         {2, 3, 3}, {2, 4, 1}, {2, 5, 1}, {2, 6, 1}})
    want.push_back(c);
  EXPECT_EQ(cells, want);
  EXPECT_EQ(progress, (std::vector<int>{33, 66, 100, 0}));
}

TEST_F(BiffFile, EmptyListWritesHeaderAndOneRowWithoutWord) {
  TWordGrid empty;
  TXBiff biff;
  biff.Write(Path("e.xls"), StatisticsExportLines(empty, true));
  int rows = 0, cols = 0;
  const auto cells = ReadSheet(ReadWholeFile(Path("e.xls")), rows, cols);
  std::vector<Cell> want = Header();
  for (const Cell& c : std::vector<Cell>{{1, 0, 1}, {1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 0}, {1, 6, 0}})
    want.push_back(c);
  EXPECT_EQ(cells, want);
  EXPECT_EQ(rows, 5);
}

TEST_F(BiffFile, CellsOfUnusualItems) {
  const std::string long300(300, 'x');
  // 127 kanji (254 bytes) then one more: the cut may not split it.
  std::string kanji;
  for (int k = 0; k < 130; ++k) kanji += "字";
  const std::vector<std::string> lines{
      "A,B,C",
      "\"New York \",1000000,40000",
      "\"1,000円\",2024,123456",
      "1234567890123,007,-5",
      long300 + "," + kanji + ",3.5",
      "-,.,-.",
  };
  TXBiff biff;
  biff.Write(Path("u.xls"), lines);
  int rows = 0, cols = 0;
  const auto cells = ReadSheet(ReadWholeFile(Path("u.xls")), rows, cols);
  const std::vector<Cell> want{
      {0, 0, std::string("A")}, {0, 1, std::string("B")},         {0, 2, std::string("C")},
      {1, 0, Sjis("New York ")}, {1, 1, 1000000.0},               {1, 2, 40000.0},
      {2, 0, Sjis("1,000円")},  {2, 1, 2024},                     {2, 2, 123456.0},
      {3, 0, 1234567890123.0},  {3, 1, 7},                        {3, 2, -5.0},
      {4, 0, long300.substr(0, 255)}, {4, 1, Utf8ToSjis(kanji).substr(0, 254)}, {4, 2, 3.5},
      {5, 0, std::string("-")}, {5, 1, std::string(".")},         {5, 2, std::string("-.")},
  };
  EXPECT_EQ(cells, want);
}

TEST(BiffCellKind, Rules) {
  struct Case {
    const char* field;
    TBiffCellKind kind;
    double value;
  };
  using K = TBiffCellKind;
  for (const Case& c : {Case{"", K::None, 0}, Case{" - ", K::Label, 0}, Case{"1 2", K::Label, 0},
                        Case{"1\u30002", K::Label, 0}, Case{"x1", K::Label, 0}, Case{"1-2", K::Label, 0},
                        Case{"1.2.3", K::Label, 0}, Case{"0", K::Integer, 0}, Case{"32767", K::Integer, 32767},
                        Case{"32768", K::Number, 32768}, Case{"-1", K::Number, -1}, Case{"-0", K::Integer, 0},
                        Case{"5.", K::Number, 5}, Case{".5", K::Number, 0.5}, Case{"-.5", K::Number, -0.5},
                        Case{"99999999999", K::Number, 99999999999.0}, Case{"-.", K::Label, 0}}) {
    double v = -99;
    EXPECT_EQ(BiffCellKindOf(c.field, v), c.kind) << c.field;
    if (c.kind == K::Integer || c.kind == K::Number) {
      EXPECT_EQ(v, c.value) << c.field;
    }
  }
  // Too many digits for a double: kept as text, never an infinite number.
  double v = 0;
  EXPECT_EQ(BiffCellKindOf(std::string(400, '9'), v), TBiffCellKind::Label);
}

TEST_F(BiffFile, ReplacesAnExistingFileAndWritesNothingForNoLines) {
  TXBiff biff;
  biff.Write(Path("r.xls"), {"A,B", "1,2", "3,4"});
  const auto first = fs::file_size(Path("r.xls"));
  biff.Write(Path("r.xls"), {"A,B"});
  EXPECT_LT(fs::file_size(Path("r.xls")), first);
  biff.Write(Path("none.xls"), {});
  EXPECT_FALSE(fs::exists(Path("none.xls")));
}

TEST_F(BiffFile, FailuresLeaveNoFile) {
  TXBiff biff;
  int last = -1;
  biff.OnProgress = [&](TXBiff&, int p) { last = p; };
  EXPECT_THROW(biff.Write(Path("missing/dir/x.xls"), {"A", "1"}), TFileError);
  EXPECT_EQ(last, 0);
  // 16-bit row numbers: a longer table is refused rather than wrapped around.
  std::vector<std::string> many(kBiffMaxLines + 1, "1");
  EXPECT_THROW(biff.Write(Path("big.xls"), many), TFileError);
  EXPECT_FALSE(fs::exists(Path("big.xls")));
}

TEST(CutSjis, NeverSplitsATwoByteCharacter) {
  const std::string s = Utf8ToSjis("aあい");  // 1 + 2 + 2 bytes
  EXPECT_EQ(CutSjis(s, 2), s.substr(0, 1));
  EXPECT_EQ(CutSjis(s, 3), s.substr(0, 3));
  EXPECT_EQ(CutSjis(s, 10), s);
}

}  // namespace
}  // namespace lumora
