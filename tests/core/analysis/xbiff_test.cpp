/*
 * Writes small workbooks with TXBiff, reads the bytes back with ReadBiffSheet and compares cells,
 * so the writer is judged by the file it leaves. Comma-separated lines, some made by the word
 * statistics, go in through Write; ReadSheet turns the file into cells, and their order counts in
 * the comparison. The rule that picks a cell's kind and the Shift_JIS cut are also called
 * directly, without a file. The file tests share one directory name per process, made before and
 * removed after each test.
 */
#include "core/analysis/xbiff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

#include "biffsheet.h"
#include "core/analysis/indexlists.h"
#include "core/analysis/wordbreak.h"
#include "core/document/marlfileunit.h"
#include "core/text/cp932.h"

namespace lumora {
namespace testing_support {
// For gtest's messages.
std::ostream& operator<<(std::ostream& os, const TBiffCell& c) {
  os << "(" << c.row << "," << c.col << ",";
  std::visit([&](const auto& v) { os << v; }, c.value);
  return os << ")";
}
}  // namespace testing_support
namespace {

namespace fs = std::filesystem;

using Cell = testing_support::TBiffCell;

// Checks the fixed records and returns the cells; rows and cols get DIMENSIONS.
std::vector<Cell> ReadSheet(const std::string& bytes, int& rows, int& cols) {
  // Problems the reader finds are added as non-fatal failures, so the cells are still returned and
  // a broken record shows up beside the cell differences it causes.
  const testing_support::TBiffSheet sheet = testing_support::ReadBiffSheet(bytes);
  for (const std::string& p : sheet.problems) ADD_FAILURE() << p;
  rows = sheet.rows;
  cols = sheet.cols;
  return sheet.cells;
}

std::string Sjis(const char* s) { return Utf8ToSjis(s); }

class BiffFile : public ::testing::Test {
 protected:
  // The process id keeps test programs that run at the same time out of each other's files.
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
  // The cells end at row 2 and column 6, but DIMENSIONS is expected to be three more than the
  // counts: 3 lines give 6 and 7 columns give 10. The empty list below has 2 lines and gives 5.
  EXPECT_EQ(rows, 6);
  EXPECT_EQ(cols, 10);
  std::vector<Cell> want = Header();
  for (const Cell& c : std::vector<Cell>{{1, 0, 1}, {1, 1, std::string("a")}, {1, 2, 1}, {1, 3, 1}, {1, 4, 2},
                                         {1, 5, 1}, {1, 6, 1}, {2, 0, 2}, {2, 1, std::string("b")}, {2, 2, 1},
                                         {2, 3, 3}, {2, 4, 1}, {2, 5, 1}, {2, 6, 1}})
    want.push_back(c);
  EXPECT_EQ(cells, want);
  // One call per line with the percentage cut to an integer: 1/3 gives 33, 2/3 gives 66, 3/3 gives
  // 100. The closing 0 resets the display.
  EXPECT_EQ(progress, (std::vector<int>{33, 66, 100, 0}));
}

TEST_F(BiffFile, EmptyListWritesHeaderAndOneRowWithoutWord) {
  TWordGrid empty;
  TXBiff biff;
  biff.Write(Path("e.xls"), StatisticsExportLines(empty, true));
  int rows = 0, cols = 0;
  const auto cells = ReadSheet(ReadWholeFile(Path("e.xls")), rows, cols);
  std::vector<Cell> want = Header();
  // Column 1 is absent because an empty field makes no cell; the fields after it keep their own
  // column numbers.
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
  // The literal types matter: 2024 and 7 are integer cells, while 40000.0 lies above 32767 and
  // -5.0 is negative, so both are floating-point cells. The quoted comma stays inside its field.
  // Text ends at 255 bytes, or at 254 where byte 255 would be half a kanji.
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
  // Integer covers 0 to 32767 only; 32768 and -1 become Number, while "-0" is Integer because its
  // value is 0. A sign or point without a digit is a Label, as is a field with a blank inside.
  for (const Case& c : {Case{"", K::None, 0}, Case{" - ", K::Label, 0}, Case{"1 2", K::Label, 0},
                        Case{"1\u30002", K::Label, 0}, Case{"x1", K::Label, 0}, Case{"1-2", K::Label, 0},
                        Case{"1.2.3", K::Label, 0}, Case{"0", K::Integer, 0}, Case{"32767", K::Integer, 32767},
                        Case{"32768", K::Number, 32768}, Case{"-1", K::Number, -1}, Case{"-0", K::Integer, 0},
                        Case{"5.", K::Number, 5}, Case{".5", K::Number, 0.5}, Case{"-.5", K::Number, -0.5},
                        Case{"99999999999", K::Number, 99999999999.0}, Case{"-.", K::Label, 0}}) {
    // No case expects -99, so a numeric kind returned without setting v fails the comparison
    // below.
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
  // A smaller size shows that the old contents were replaced, with no tail of the longer table
  // left behind.
  EXPECT_LT(fs::file_size(Path("r.xls")), first);
  biff.Write(Path("none.xls"), {});
  EXPECT_FALSE(fs::exists(Path("none.xls")));
}

TEST_F(BiffFile, FailuresLeaveNoFile) {
  TXBiff biff;
  int last = -1;
  biff.OnProgress = [&](TXBiff&, int p) { last = p; };
  EXPECT_THROW(biff.Write(Path("missing/dir/x.xls"), {"A", "1"}), TFileError);
  // last starts at -1, so 0 proves that the callback was called with the reset value even though
  // Write threw.
  EXPECT_EQ(last, 0);
  // 16-bit row numbers: a longer table is refused rather than wrapped around.
  std::vector<std::string> many(kBiffMaxLines + 1, "1");
  EXPECT_THROW(biff.Write(Path("big.xls"), many), TFileError);
  EXPECT_FALSE(fs::exists(Path("big.xls")));
}

TEST(CutSjis, NeverSplitsATwoByteCharacter) {
  const std::string s = Utf8ToSjis("aあい");  // 1 + 2 + 2 bytes
  // A limit of 2 would take half of あ, so only the "a" remains; 3 ends exactly after あ, and 10
  // exceeds the 5 bytes present, leaving the text whole.
  EXPECT_EQ(CutSjis(s, 2), s.substr(0, 1));
  EXPECT_EQ(CutSjis(s, 3), s.substr(0, 3));
  EXPECT_EQ(CutSjis(s, 10), s);
}

}  // namespace
}  // namespace lumora
