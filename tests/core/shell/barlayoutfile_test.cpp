/*
 * Checks how the bar layout is kept as text and as a file. BarLayoutText turns a state (layout,
 * usage counts, number of runs) into lines, ParseBarLayout turns them back or refuses the whole
 * text, and WriteBarLayoutFile and ReadBarLayoutFile do the same on disk. The parser separates two
 * situations: well-formed names of unknown commands are dropped and the rest is kept, while broken
 * structure makes the text invalid. A missing or invalid file gives the built-in layout, and an
 * invalid one is kept under another name.
 */
#include "core/shell/barlayoutfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tempdir.h"

namespace lumora {
namespace {

// The number at the end belongs to the line that must match: both a missing number and a 2 are
// refused below.
constexpr const char* kHead = "Lumora bar layout 1\n";

// A layout a user could have made: a renamed menu with a caption holding the
// characters the format escapes, an item of its own caption, a submenu, and a
// tool bar with a separator.
TBarLayoutState Customized() {
  TBarLayoutState s;
  TBarItem menu{"", "ファイル\\道具\t(&F)", {}, false};
  menu.children.push_back({"FileNew", "", {}, false});
  menu.children.push_back({"FileReopen", "開きなおす(&Z)", {}, false});
  menu.children.push_back({"", "", {}, true});
  TBarItem sub{"InsPhrases", "", {}, false};
  // A caption containing a line break, which would split the item over two lines if it were
  // written as it is.
  sub.children.push_back({"T1", "一行目\r\n二行目", {}, false});
  // push_back stores a copy, so sub has to be complete before this line, and likewise menu before
  // it is added to the layout.
  menu.children.push_back(sub);
  s.layout.mainMenu.push_back(menu);
  // A menu without children must survive as well, since a user can leave one empty.
  s.layout.mainMenu.push_back({"", "空のメニュー", {}, false});
  s.layout.toolBar = {{"FileOpen", "", {}, false}, {"", "", {}, true}, {"EditCut", "", {}, false}};
  // Both ends of the range are included: a count of 0 must not be dropped, and kBarLayoutMaxCount
  // must still be accepted.
  s.usage = {{"FileNew", 3}, {"EditCut", 0}, {"T1", kBarLayoutMaxCount}};
  s.runs = 12;
  return s;
}

TEST(BarLayoutText, ReadsBackWhatWasWritten) {
  // The second state has no usage counts and no runs, so the empty forms are covered too.
  for (const TBarLayoutState& s : {Customized(), TBarLayoutState{BuiltInLayout(), {}, 0}}) {
    const std::string text = BarLayoutText(s);
    const auto back = ParseBarLayout(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, s);
  }
  const std::string text = BarLayoutText(Customized());
  // Searching backwards from position 0 can match at the very start alone, so a result of 0 means
  // the text begins with the header.
  EXPECT_EQ(text.rfind(kHead, 0), 0u);
  // One item per line whatever its caption holds.
  EXPECT_NE(text.find("M ファイル\\\\道具\\t(&F)\n\tC FileNew\n\tC FileReopen 開きなおす(&Z)\n\t-\n"), std::string::npos);
  // The number of leading tabs is the depth. T1 lies below InsPhrases, which lies below a menu,
  // hence two tabs. The break in its caption appears as the visible characters \r\n.
  EXPECT_NE(text.find("\t\tC T1 一行目\\r\\n二行目\n"), std::string::npos);
}

TEST(BarLayoutText, OtherVersionsItemsAreLeftOut) {
  // A command this program does not have goes with its sub-items; its
  // neighbours and a later sibling at its depth stay.
  const std::string text = std::string(kHead) +
                           "runs 2\n[MainMenu]\nM A\n\tC Vanished\n\t\tC FileNew\n\t\t\tC FileOpen\n\tC EditCut\n"
                           "[ToolBar]\nC Vanished\nC EditCopy\n[Usage]\nVanished 4\nEditCopy 5\n";
  const auto s = ParseBarLayout(text);
  ASSERT_TRUE(s.has_value());
  ASSERT_EQ(s->layout.mainMenu.size(), 1u);
  // Vanished is unknown, and FileNew and FileOpen go with it although they are known commands,
  // because they lie below it. EditCut is back at one tab and stays a child of A.
  ASSERT_EQ(s->layout.mainMenu[0].children.size(), 1u);
  EXPECT_EQ(s->layout.mainMenu[0].children[0].command, "EditCut");
  ASSERT_EQ(s->layout.toolBar.size(), 1u);
  EXPECT_EQ(s->layout.toolBar[0].command, "EditCopy");
  // Counts are filtered in the same way: the entry for the unknown command disappears without
  // making the text invalid.
  EXPECT_EQ(s->usage, (std::map<std::string, std::uint32_t>{{"EditCopy", 5}}));
  EXPECT_EQ(s->runs, 2u);
}

TEST(BarLayoutText, DamagedTextIsRefused) {
  std::string deep = std::string(kHead) + "[MainMenu]\n";
  // The loop includes the limit itself, so the menus go exactly one level too deep. The item loop
  // below exceeds its limit by one in the same way.
  for (std::size_t d = 0; d <= kBarLayoutMaxDepth; ++d) deep += std::string(d, '\t') + "M m\n";
  std::string many = std::string(kHead) + "[MainMenu]\n[ToolBar]\n";
  for (std::size_t i = 0; i <= kBarLayoutMaxItems; ++i) many += "C FileNew\n";
  // Has both sections in their order, so a case built on it departs from the format in the one
  // respect it names.
  const std::string bars = "[MainMenu]\nM A\n[ToolBar]\n";
  const struct {
    const char* why;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"another first line", "Lumora bar layout\n" + bars},
      {"a newer version", "Lumora bar layout 2\n" + bars},
      {"no tool bar", std::string(kHead) + "[MainMenu]\nM A\n"},
      {"a section twice", std::string(kHead) + bars + "[ToolBar]\n"},
      {"an item before any bar", std::string(kHead) + "C FileNew\n" + bars},
      {"a depth skipped", std::string(kHead) + "[MainMenu]\nM A\n\t\tC FileNew\n[ToolBar]\n"},
      {"below a separator", std::string(kHead) + "[MainMenu]\nM A\n\t-\n\t\tC FileNew\n[ToolBar]\n"},
      {"too deep", deep + "[ToolBar]\n"},
      {"too many items", many},
      {"a name that is none", std::string(kHead) + "[MainMenu]\nM A\n\tC File/../New\n[ToolBar]\n"},
      {"an unknown line", std::string(kHead) + bars + "X FileNew\n"},
      {"a bad escape", std::string(kHead) + "[MainMenu]\nM A\\q\n[ToolBar]\n"},
      {"a count too large", std::string(kHead) + bars + "[Usage]\nFileNew 4294967295\n"},
      {"a count that is none", std::string(kHead) + bars + "[Usage]\nFileNew -1\n"},
      {"runs that are none", std::string(kHead) + "runs x\n" + bars},
  };
  // A name that could not be a command at all, such as File/../New, invalidates the text, unlike
  // an unknown but well-formed one. The count 4294967295 is refused, so kBarLayoutMaxCount lies
  // below the largest 32-bit value.
  for (const auto& c : cases) EXPECT_FALSE(ParseBarLayout(c.text).has_value()) << c.why;
}

class BarLayoutFileTest : public testing_support::TempDirTest {
 protected:
  void SetUp() override {
    // The base class has to prepare the directory before Path is asked for a name in it.
    testing_support::TempDirTest::SetUp();
    path_ = Path("14lumora.dat");
  }
  std::string path_;
};

TEST_F(BarLayoutFileTest, WrittenWholeReadBackOrBuiltIn) {
  TBarLayoutFileResult r = ReadBarLayoutFile(path_);
  // A missing file is an ordinary state with usable data, so a caller can take r.data without
  // looking at the state first.
  EXPECT_EQ(r.state, TBarLayoutFileState::Missing);
  EXPECT_EQ(r.data.layout, BuiltInLayout());
  WriteBarLayoutFile(path_, Customized());
  r = ReadBarLayoutFile(path_);
  EXPECT_EQ(r.state, TBarLayoutFileState::Read);
  EXPECT_EQ(r.data, Customized());
}

TEST_F(BarLayoutFileTest, ADamagedFileIsSetAsideNotDeleted) {
  const std::string good = BarLayoutText(Customized());
  // In turn: text cut off before the tool bar, a trailing NUL (which needs the explicit length of
  // 1), bytes that are not valid UTF-8, and a file larger than kBarLayoutFileLimit.
  for (const std::string& text : {good.substr(0, good.find("[ToolBar]")), good + std::string("\0", 1),
                                  good + "M \xff\xfe\n", good + std::string(kBarLayoutFileLimit, ' ')}) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(path_, std::ios::binary) << text;
    const TBarLayoutFileResult r = ReadBarLayoutFile(path_);
    EXPECT_EQ(r.state, TBarLayoutFileState::SetAside);
    EXPECT_EQ(r.data.layout, BuiltInLayout());
    struct stat st {};
    EXPECT_NE(::stat(path_.c_str(), &st), 0);
    ASSERT_EQ(::stat(r.setAsidePath.c_str(), &st), 0);
    // The full size shows that the content was moved away as a whole, including the file that is
    // over the limit.
    EXPECT_EQ(static_cast<std::size_t>(st.st_size), text.size());
  }
}

TEST(BarLayoutFilePath, ProgramNameWithDat) {
  // The directory and extension of the program path play no part in the name, and a dot in a
  // directory such as x.y must not be taken for the start of an extension.
  EXPECT_EQ(BarLayoutFilePath("/home/u/.lumora/", "/usr/bin/lumora"), "/home/u/.lumora/14lumora.dat");
  EXPECT_EQ(BarLayoutFilePath("/u/", "/opt/x.y/lumora.bin"), "/u/14lumora.dat");
  EXPECT_EQ(BarLayoutFilePath("/u/", "lumora"), "/u/14lumora.dat");
}

}  // namespace
}  // namespace lumora
