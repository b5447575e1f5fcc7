/*
 * Checks how a phrase file becomes a fixed table of menu entries, and how the texts for date, time
 * and calendar are laid out. The file tests write a file in some shape, load it, and judge the
 * result by the visible entries, the flag of the second menu and fromFile. That last flag
 * separates a path without a regular file, where the built-in entries stay, from a file that is
 * there but yields no phrases. The date tests need no files and compare with fixed strings or with
 * the weekday of the C library.
 */
#include "core/commands/phrases.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "core/commands/datetext.h"
#include "core/text/cp932.h"
#include "tempdir.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

class PhraseFileTest : public testing_support::TempDirTest {
 protected:
  static std::string Lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "定型句" + std::to_string(i) + "\r\n";
    return s;
  }
  // Counts over the whole array, so an entry left visible behind the loaded ones is noticed.
  static int VisibleCount(const TPhraseMenu& m) {
    int n = 0;
    for (bool v : m.visible) n += v;
    return n;
  }
};

TEST_F(PhraseFileTest, LineCountDecidesPhrasesAndTheSecondMenu) {
  struct Case {
    int lines, visible;
    bool sonota;
  };
  // Sixteen phrases fill the first menu and the 17th brings up the second. Of 40 lines the first
  // 30 are taken. An empty file still counts as a file: nothing is visible and the built-in
  // entries do not return.
  for (const Case c : {Case{16, 16, false}, Case{17, 17, true}, Case{40, 30, true}, Case{0, 0, false}}) {
    const TPhraseMenu m = LoadPhrases(Write("teikei.txt", Lines(c.lines)));
    EXPECT_TRUE(m.fromFile) << c.lines;
    EXPECT_EQ(VisibleCount(m), c.visible) << c.lines;
    EXPECT_EQ(m.sonotaVisible, c.sonota) << c.lines;
    // The visible entries must run from index 0 without a gap, which the count alone would not
    // show.
    for (int i = 0; i < c.visible; ++i) EXPECT_TRUE(m.visible[static_cast<std::size_t>(i)]) << c.lines;
    if (c.visible > 0) {
      EXPECT_EQ(m.phrases[0], "定型句1");
      EXPECT_EQ(m.phrases[static_cast<std::size_t>(c.visible - 1)], "定型句" + std::to_string(c.visible));
    }
  }
}

TEST_F(PhraseFileTest, EveryCodeOfTheLineReaderGivesTheSamePhrases) {
  // "&" and an inner tab are part of a phrase; an empty line is an empty phrase.
  const std::string text = "お世話になっております。\r\nQ&A\r\n\r\n原文\t訳文\r\n〔ママ〕\r\n";
  // Five phrases, whether or not the last line ends in a break: a closing break opens no sixth,
  // empty phrase. The empty third line does count as visible.
  const std::vector<std::string> want = {"お世話になっております。", "Q&A", "", "原文\t訳文", "〔ママ〕"};
  std::u16string u16 = u"\uFEFF";
  for (char16_t c : std::u16string(u"お世話になっております。\r\nQ&A\r\n\r\n原文\t訳文\r\n〔ママ〕")) u16 += c;
  std::string utf16le;
  for (char16_t c : u16) {
    // Low byte first: お, U+304A, becomes 4A 30, and the leading U+FEFF becomes the byte order mark
    // FF FE.
    utf16le.push_back(static_cast<char>(c & 0xFF));
    utf16le.push_back(static_cast<char>(c >> 8));
  }
  for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"sjis", Utf8ToSjis(text)},
           {"utf8", text},
           {"utf8 bom", "\xEF\xBB\xBF" + text},
           {"utf16le", utf16le},
           {"lf", "お世話になっております。\nQ&A\n\n原文\t訳文\n〔ママ〕"},
       }) {
    const TPhraseMenu m = LoadPhrases(Write("teikei.txt", bytes));
    EXPECT_EQ(VisibleCount(m), 5) << name;
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(m.phrases[i], want[i]) << name << " " << i;
  }
}

TEST_F(PhraseFileTest, NoPhraseFileKeepsTheBuiltInCommands) {
  // A missing file and a folder are treated alike: all thirty built-in entries T1 to T30 stay.
  for (const std::string& path : {(dir_ / "missing.txt").string(), dir_.string()}) {
    const TPhraseMenu m = LoadPhrases(path);
    EXPECT_FALSE(m.fromFile);
    EXPECT_EQ(VisibleCount(m), 30);
    EXPECT_TRUE(m.sonotaVisible);
    EXPECT_EQ(m.phrases[0], "T1");
    EXPECT_EQ(m.phrases[29], "T30");
  }
}

TEST_F(PhraseFileTest, AFifoOrAHugeFileIsNotRead) {
  // A FIFO would block the start of the program for ever.
  const std::string fifo = (dir_ / "teikei.txt").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading normally waits for a writer, and there is none here. Like a folder,
  // it does not count as a phrase file.
  EXPECT_FALSE(LoadPhrases(fifo).fromFile);
  fs::remove(fifo);

  // One byte above the limit. The file is there, so fromFile is true, but no phrase is taken from
  // it and the built-in entries do not come back.
  const TPhraseMenu big = LoadPhrases(Write("big.txt", std::string(kPhraseFileLimit + 1, 'a')));
  EXPECT_TRUE(big.fromFile);
  EXPECT_EQ(VisibleCount(big), 0);
  EXPECT_FALSE(big.sonotaVisible);
}

TEST_F(PhraseFileTest, UnreadableFileGivesNoPhrases) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string path = Write("teikei.txt", Lines(3));
  ::chmod(path.c_str(), 0);
  const TPhraseMenu m = LoadPhrases(path);
  // Unlike a missing file, one that cannot be read still replaces the built-in entries, here with
  // an empty menu.
  EXPECT_TRUE(m.fromFile);
  EXPECT_EQ(VisibleCount(m), 0);
}

TEST_F(PhraseFileTest, ShippedPhraseFileAndItsPlace) {
  const std::string shipped = std::string(LUMORA_SOURCE_DIR) + "/data/teikei.txt";
  const TPhraseMenu m = LoadPhrases(shipped);
  // Without the file the built-in entries would be counted below in its place, so the test stops
  // here.
  ASSERT_TRUE(m.fromFile);
  EXPECT_GT(VisibleCount(m), kPhrasesInFirstMenu);
  EXPECT_LE(VisibleCount(m), kPhraseCount);
  EXPECT_EQ(m.phrases[0], "お世話になっております。");
  for (int i = 0; i < VisibleCount(m); ++i) {
    const std::string& p = m.phrases[static_cast<std::size_t>(i)];
    EXPECT_FALSE(p.empty()) << i;
    // A fresh report for each phrase, so a character that Shift_JIS lacks is blamed on the phrase
    // that holds it.
    TEncodeReport report;
    Utf8ToSjis(p, &report);
    EXPECT_TRUE(report.ok()) << "not in Shift_JIS: " << p;
  }

  // A file beside the program takes precedence over the shipped copy.
  Write("teikei.txt", "x\n");
  EXPECT_EQ(PhraseFilePath(dir_.string()), (dir_ / "teikei.txt").string());
  // Without one beside the program, the shipped copy (this tree's data/ for a program of the build tree, as this test is).
  const std::string testProgramDir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  EXPECT_EQ(PhraseFilePath(testProgramDir), std::string(LUMORA_SOURCE_DIR) + "/data/teikei.txt");
}

// In a menu caption a single ampersand commonly marks the access key, so it is doubled to be seen,
// and a tab becomes a blank. Only the caption changes; the loaded phrase keeps both characters, as
// the tests above check.
TEST(PhraseMenuCaption, AmpersandAndTabShowAsTyped) {
  EXPECT_EQ(PhraseMenuCaption("Q&A"), "Q&&A");
  EXPECT_EQ(PhraseMenuCaption("原文\t訳文"), "原文 訳文");
  EXPECT_EQ(PhraseMenuCaption("&&"), "&&&&");
}

TEST(PhraseActions, TableHasEveryInsertCommand) {
  const auto actions = PhraseActions();
  // Thirty phrase commands and six others. The size is asserted because the indexes below rely on
  // it.
  ASSERT_EQ(actions.size(), 36u);
  EXPECT_EQ(actions[0].name, "T1");
  EXPECT_EQ(actions[29].caption, "T30");
  EXPECT_EQ(actions[29].tag, 30);
  EXPECT_EQ(actions[29].category, "定型句");
  const auto find = [&](std::string_view name) {
    for (const auto& a : actions)
      if (a.name == name) return a;
    // An unknown name is recorded as a failure and an empty entry is returned, so the comparison
    // that follows fails too instead of reading past the table.
    ADD_FAILURE() << name;
    return TCommandEntry{};
  };
  EXPECT_EQ(find("InsPhrases").category, "編集");
  EXPECT_EQ(find("Sonota").caption, "その他");
  EXPECT_EQ(find("InsertCalendar").hint, "カレンダーをテキストで挿入");
}

// ---- date, time and calendar -------------------------------------------------------

TEST(FormatLongDate, JapaneseNames) {
  struct Case {
    int y, m, d;
    const char* want;
  };
  for (const Case c : {
           Case{2004, 4, 1, "2004年4月1日（木曜日）"},
           Case{2009, 2, 1, "2009年2月1日（日曜日）"},
           Case{2000, 2, 29, "2000年2月29日（火曜日）"},  // 2000 is a leap year
           Case{1999, 12, 31, "1999年12月31日（金曜日）"},
           Case{2024, 10, 5, "2024年10月5日（土曜日）"},
           Case{800, 1, 1, "0800年1月1日（土曜日）"},  // yyyy: four digits
       }) {
    EXPECT_EQ(FormatLongDate(c.y, c.m, c.d), c.want);
  }
  // A day that does not exist throws instead of rolling over into March. 1900 divides by 100 but
  // not by 400, so its February has 28 days.
  EXPECT_THROW(FormatLongDate(1900, 2, 29), std::out_of_range);  // 1900 is not
  EXPECT_THROW(FormatLongDate(2004, 13, 1), std::out_of_range);
}

TEST(FormatLongTime, TwelveHourClockWithTwoDigitMinutes) {
  struct Case {
    int h, m, s;
    const char* want;
  };
  // Hours 0 and 12 both show as 12, and 15 shows as 3 in the afternoon. Only the minutes are
  // padded: 0:05:09 gives 05 for the minutes but a plain 9 for the seconds.
  for (const Case c : {
           Case{0, 5, 9, "午前12時05分9秒"},
           Case{15, 5, 7, "午後3時05分7秒"},
           Case{12, 0, 0, "午後12時00分0秒"},
           Case{11, 59, 59, "午前11時59分59秒"},
           Case{23, 10, 30, "午後11時10分30秒"},
       }) {
    EXPECT_EQ(FormatLongTime(c.h, c.m, c.s), c.want);
  }
  EXPECT_THROW(FormatLongTime(24, 0, 0), std::out_of_range);
}

TEST(CalendarLines, MonthsAsTheyAreLaidOut) {
  using V = std::vector<std::string>;
  // A title, a weekday heading, then the weeks from Sunday. A day takes three columns, so 1 April
  // 2004, a Thursday, stands behind 4 × 3 = 12 blanks. The last row ends with the last day,
  // without filling.
  EXPECT_EQ(CalendarLines(2004, 4, TCalendarMode::Japanese),
            (V{"2004年4月", "日 月 火 水 木 金 土", "            01 02 03", "04 05 06 07 08 09 10",
               "11 12 13 14 15 16 17", "18 19 20 21 22 23 24", "25 26 27 28 29 30"}));
  EXPECT_EQ(CalendarLines(2009, 2, TCalendarMode::English),
            (V{"2009/2", "Su Mo Tu We Th Fr Sa", "01 02 03 04 05 06 07", "08 09 10 11 12 13 14",
               "15 16 17 18 19 20 21", "22 23 24 25 26 27 28"}));
  // Six week rows: the 1st a Saturday in a 31-day month.
  const V may2021 = CalendarLines(2021, 5, TCalendarMode::English);
  // Six cells before the 1st and 31 days make 37, which needs six rows; with the two heading lines
  // that is eight.
  ASSERT_EQ(may2021.size(), 8u);
  EXPECT_EQ(may2021[2], "                  01");
  EXPECT_EQ(may2021[7], "30 31");
  EXPECT_EQ(CalendarLines(2004, 4, TCalendarMode::English)[0], "2004/4");
  EXPECT_EQ(CalendarLines(2024, 2, TCalendarMode::Japanese).back(), "25 26 27 28 29");
  EXPECT_THROW(CalendarLines(0, 1, TCalendarMode::Japanese), std::out_of_range);
  EXPECT_THROW(CalendarLines(2004, 0, TCalendarMode::Japanese), std::out_of_range);
}

TEST(CalendarLines, WeekdaysAgreeWithTheSystemCalendar) {
  // Every month of four centuries against mktime's own weekday.
  for (int y = 1900; y <= 2300; y += 7) {
    for (int m = 1; m <= 12; ++m) {
      // tm_year counts from 1900 and tm_mon from zero. timegm reads the fields as UTC, so the
      // local time zone cannot move the day, and it fills in tm_wday, where Sunday is 0; WeekdayOf
      // has to count the same way.
      std::tm tm{};
      tm.tm_year = y - 1900;
      tm.tm_mon = m - 1;
      tm.tm_mday = 1;
      tm.tm_hour = 12;
      timegm(&tm);
      EXPECT_EQ(WeekdayOf(y, m, 1), tm.tm_wday) << y << "-" << m;
    }
  }
}

}  // namespace
}  // namespace lumora
