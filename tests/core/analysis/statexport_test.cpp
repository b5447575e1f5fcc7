/*
 * Writes analysed word grids to files and checks the bytes, the progress calls, the stop and
 * failure behaviour, and what is left in the directory. The fixture analyses a short text and
 * fills a grid from it, and tests that need more rows run the same two steps again before they
 * export. The file name picks the format, and the flag after the grid picks one line per item
 * (true) or one per occurrence (false).
 */
#include "core/analysis/statexport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/analysis/xbiff.h"
#include "core/document/marlfileunit.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

class Export : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("lumora-export-" + std::to_string(::getpid()));
  TWordBreakEngine engine;
  TWordGrid grid;
  void SetUp() override {
    fs::create_directories(dir);
    // Puts the two a's on neighbouring rows; sort type 0 would keep the text order a, b, a.
    engine.SortType = 4;
    engine.Analyze("a b a 漢字", 1, 10);
    engine.FillWordGrid(grid);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const char* name) const { return (dir / name).string(); }
};

TEST(ExportFormat, ByExtension) {
  EXPECT_EQ(ExportFormatOf("統計情報.xls"), TExportFormat::Xls);
  EXPECT_EQ(ExportFormatOf("a.XLSX"), TExportFormat::Xlsx);
  EXPECT_EQ(ExportFormatOf("a.csv"), TExportFormat::Csv);
  EXPECT_EQ(ExportFormatOf("a.Tsv"), TExportFormat::Tsv);
  // A dot in a folder name is no extension, so this falls back to Xls as an unknown extension
  // does.
  EXPECT_EQ(ExportFormatOf("dir.csv/name"), TExportFormat::Xls);
  EXPECT_EQ(ExportFormatOf("name.txt"), TExportFormat::Xls);
}

TEST_F(Export, CsvAndTsvAreUtf8Text) {
  // NO numbers the distinct words, so both rows of a carry 1, while ORDER counts the occurrences
  // of one word. INDEX and BYTE are in code page 932 bytes even though the file is UTF-8: 漢字
  // starts at 7, after six single bytes, and takes 4.
  ExportStatistics(grid, false, Path("s.csv"));
  EXPECT_EQ(ReadWholeFile(Path("s.csv")),
            "\xEF\xBB\xBFNO,WORD,ORDER,INDEX,FREQ,LENGTH,BYTE\r\n1,a,1,1,2,1,1\r\n1,a,2,5,2,1,1\r\n"
            "2,b,1,3,1,1,1\r\n3,漢字,1,7,1,2,4\r\n");
  ExportStatistics(grid, true, Path("s.tsv"));
  EXPECT_EQ(ReadWholeFile(Path("s.tsv")),
            "\xEF\xBB\xBFNO\tWORD\tORDER\tINDEX\tFREQ\tLENGTH\tBYTE\r\n1\ta\t1\t1\t2\t1\t1\r\n"
            "2\tb\t1\t3\t1\t1\t1\r\n3\t漢字\t1\t7\t1\t2\t4\r\n");
}

TEST_F(Export, XlsxIsAZipWorkbookAndXlsIsBiff2) {
  std::vector<int> progress;
  ExportStatistics(grid, true, Path("s.xlsx"), [&](int p) { progress.push_back(p); });
  const std::string xlsx = ReadWholeFile(Path("s.xlsx"));
  ASSERT_GE(xlsx.size(), 4u);
  EXPECT_EQ(xlsx.substr(0, 4), "PK\x03\x04");
  EXPECT_NE(xlsx.find("xl/worksheets/sheet1.xml"), std::string::npos);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 0);
  // rfind with start 0 can match only at the beginning, so this fails on a leftover whose name
  // starts with the prefix.
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().filename().string().rfind(".lumora-", 0), 0u);

  ExportStatistics(grid, true, Path("s.xls"));
  const std::string xls = ReadWholeFile(Path("s.xls"));
  // The length is given because the zero bytes would otherwise end the string early.
  EXPECT_EQ(xls.substr(0, 8), std::string("\x09\x00\x04\x00\x02\x00\x10\x00", 8));
}

TEST_F(Export, AStopWritesNothing) {
  // Enough rows for the stop to be asked on the way.
  std::string text;
  // The words must differ, since one line per item would fold repeats together.
  for (int k = 0; k < 3000; ++k) text += "w" + std::to_string(k) + " ";
  engine.Analyze(text, 1, static_cast<int>(text.size()));
  engine.FillWordGrid(grid);
  for (const char* name : {"s.xlsx", "s.csv"}) {
    int asked = 0;
    EXPECT_FALSE(ExportStatistics(grid, true, Path(name), {}, [&] { return ++asked >= 2; })) << name;
    // Once the callback has answered true it is not asked again.
    EXPECT_EQ(asked, 2) << name;
  }
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_TRUE(ExportStatistics(grid, true, Path("s.csv"), {}, [] { return false; }));
  EXPECT_TRUE(fs::exists(Path("s.csv")));
}

TEST_F(Export, TooManyRowsForXlsIsRefusedBeforeAnyWork) {
  std::string text;
  // Repeats of one word: too many lines with one per occurrence, a single line with one per item.
  for (std::size_t k = 0; k < kBiffMaxLines; ++k) text += "a ";
  engine.Analyze(text, 1, static_cast<int>(text.size()));
  engine.FillWordGrid(grid);
  std::vector<int> progress;
  EXPECT_THROW(ExportStatistics(grid, false, Path("big.xls"), [&](int p) { progress.push_back(p); }), TFileError);
  EXPECT_EQ(progress, std::vector<int>{0});
  EXPECT_FALSE(fs::exists(Path("big.xls")));
  // One line per item fits.
  EXPECT_TRUE(ExportStatistics(grid, true, Path("small.xls")));
}

TEST_F(Export, XlsxKeepsLinksAndModeLikeEverySave) {
  const std::string target = Path("real.xlsx");
  ExportStatistics(grid, true, target);
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  fs::create_symlink("real.xlsx", Path("link.xlsx"));
  fs::create_hard_link(target, Path("hard.xlsx"));
  // Exports per occurrence this time so that the content changes; the hard link then shows the new
  // bytes only if the existing file was written to, not replaced.
  ExportStatistics(grid, false, Path("link.xlsx"));
  EXPECT_TRUE(fs::is_symlink(Path("link.xlsx")));
  const std::string all = ReadWholeFile(target);
  EXPECT_EQ(all.substr(0, 4), "PK\x03\x04");
  EXPECT_EQ(ReadWholeFile(Path("hard.xlsx")), all);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().filename().string().rfind(".lumora-", 0), 0u);
}

TEST_F(Export, UnwritableTargetThrows) {
  for (const char* name : {"no/such/s.xls", "no/such/s.xlsx", "no/such/s.csv"})
    EXPECT_THROW(ExportStatistics(grid, true, Path(name)), TFileError) << name;
}

// Only what code page 932 cannot hold is counted, in list order.
TEST(XlsLoss, CountsWhatTheLabelsCannotHold) {
  TWordBreakEngine engine;
  engine.SortType = 4;
  TWordGrid grid;
  engine.Analyze("한국어 漢字 abc 한국어", 1, 100);
  engine.FillWordGrid(grid);
  // 한국어 has three characters the labels cannot hold: counted once per item that gives 3, and for
  // both occurrences 6.
  const TEncodeReport firstOnly = StatisticsXlsLoss(grid, true);
  EXPECT_EQ(firstOnly.count, 3u);
  EXPECT_EQ(firstOnly.firstChar, U'한');
  EXPECT_EQ(StatisticsXlsLoss(grid, false).count, 6u);
  engine.Analyze("漢字 a b", 1, 100);
  engine.FillWordGrid(grid);
  EXPECT_TRUE(StatisticsXlsLoss(grid, true).ok());
}

}  // namespace
}  // namespace lumora
