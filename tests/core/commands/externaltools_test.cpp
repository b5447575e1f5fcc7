/*
 * Follows an external tool from its settings to a running process: a parameter string is split
 * into arguments and its macros are filled from a context, the path is normalized and checked, and
 * the program is started with that argument list. The argument tests are plain string work on the
 * values of Context(). The tests on files build small scripts in a temporary folder and change
 * state of the whole process (PATH, HOME, the current folder), which has to be put back before
 * another test runs. A started script reports through an output file that the test polls.
 */
#include "core/commands/externaltools.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tempdir.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

TToolContext Context() {
  TToolContext c;
  c.documentPath = "/home/u/文書/a b.txt";
  c.selectedText = "選択 テキスト";
  c.date = "2004年4月1日（木曜日）";
  c.time = "午後3時05分7秒";
  c.realLine = 2;
  c.caretRow = 5;
  c.caretColumn = 0;
  return c;
}

TEST(ToolArguments, SplitFirstThenEachMacroOnce) {
  struct Case {
    const char* params;
    Args want;
  };
  // A macro ends with its own last letter, not at a word boundary, so $Files is $File followed by
  // "s" and gives "a b.txts". In $$File the first dollar starts no macro and stays, which gives
  // "$a b.txt".
  for (const Case& c : {
           Case{"/j=$Line \"$Path$File\"", {"/j=3", "/home/u/文書/a b.txt"}},
           Case{"$ELine $Col $Line", {"6", "1", "3"}},
           // A selection with blanks stays one argument, quoted or not.
           Case{"--text $SelTxt", {"--text", "選択 テキスト"}},
           Case{"--text=\"$SelTxt\"", {"--text=選択 テキスト"}},
           Case{"$Date $Time", {"2004年4月1日（木曜日）", "午後3時05分7秒"}},
           Case{"  a \t  b  ", {"a", "b"}},
           Case{"", {}},
           // Single quotes and backslashes keep a macro name as it is typed.
           Case{"'$File' \\$File \"\\$File\"", {"$File", "$File", "$File"}},
           Case{"a\\ b \"a\\\"b\" 'it''s'", {"a b", "a\"b", "its"}},
           Case{"\"C:\\dir\\x\"", {"C:\\dir\\x"}},  // only \" \\ \$ \` are escapes in double quotes
           Case{"\"\" ''", {"", ""}},
           Case{"\"$Path$File", {"/home/u/文書/a b.txt"}},  // an unclosed quote runs to the end
           Case{"$Foo $$File $Files", {"$Foo", "$a b.txt", "a b.txts"}},
           Case{"$file", {"$file"}},  // macros match with their letter case
           Case{"　$Line", {"　3"}},  // a full-width blank is no separator
       }) {
    EXPECT_EQ(ToolArguments(c.params, Context()), c.want) << c.params;
  }
}

TEST(ToolArguments, TextBroughtInIsNeverExpandedAgain) {
  TToolContext c = Context();
  c.selectedText = "$File $(rm -rf ~) `x` ; $Path";
  EXPECT_EQ(ToolArguments("$SelTxt", c), Args{c.selectedText});
  // The path is cut after its last slash, and both halves look like macros. A second pass over the
  // result would put the selection into the first and 3 into the second.
  c.documentPath = "/tmp/$SelTxt/$Line.txt";
  EXPECT_EQ(ToolArguments("\"$Path\" $File", c), (Args{"/tmp/$SelTxt/", "$Line.txt"}));
}

TEST(ToolArguments, SelectionLinesEndWithLf) {
  TToolContext c = Context();
  // The break after the last line is kept as well; only its CR goes.
  c.selectedText = "一行目\r\n二行目\r\n";
  EXPECT_EQ(ToolArguments("\"$SelTxt\"", c), Args{"一行目\n二行目\n"});
}

TEST(ToolArguments, EmptyValues) {
  TToolContext c = Context();
  c.selectedText.clear();
  c.documentPath.clear();
  // Unquoted, an empty expansion is no argument; quoted it is an empty one.
  EXPECT_EQ(ToolArguments("a $SelTxt b", c), (Args{"a", "b"}));
  EXPECT_EQ(ToolArguments("a \"$SelTxt\" b", c), (Args{"a", "", "b"}));
  // Two empty macros inside one pair of quotes still make one argument, because the quotes and not
  // the contents decide that it exists.
  EXPECT_EQ(ToolArguments("\"$Path$File\"", c), Args{""});
}

// Saves and restores PATH around each test. HOME and the current folder are not covered: a test
// that changes them puts them back itself.
class ToolFilesTest : public testing_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    if (const char* p = std::getenv("PATH")) savedPath_ = p;
  }
  void TearDown() override {
    ::setenv("PATH", savedPath_.c_str(), 1);
    TempDirTest::TearDown();
  }

  // Hides the two-argument Write of the base class, hence the qualified call. The mode is set with
  // chmod because the umask does not cut it down there.
  std::string Write(const std::string& name, const std::string& text, int mode) const {
    const std::string path = TempDirTest::Write(name, text);
    ::chmod(path.c_str(), static_cast<mode_t>(mode));
    return path;
  }
  // Waits for a file that a started process writes; its last line is "end".
  static std::string WaitForOutput(const std::string& path) {
    // At most 500 tries 10 ms apart, about five seconds. After that a text is returned that
    // matches no expected output, so the test fails instead of hanging.
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      const std::string text = ss.str();
      // The size is tested first, since size() - 4 is unsigned and would wrap around for a shorter
      // text. A file not yet there reads as empty and ends up here too.
      if (text.size() >= 4 && text.compare(text.size() - 4, 4, "end\n") == 0) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(no output)";
  }

  std::string savedPath_;
};

TEST_F(ToolFilesTest, WhatAToolPathMayName) {
  const std::string tool = Write("tool", "#!/bin/sh\n", 0755);
  const std::string plain = Write("plain.txt", "x", 0644);
  fs::create_directories(dir_ / "folder");
  ::setenv("PATH", ("relative:" + dir_.string() + ":/usr/bin:/bin").c_str(), 1);

  EXPECT_EQ(CheckToolProgram(tool).program, tool);
  EXPECT_EQ(CheckToolProgram("tool").program, tool);  // a bare name is found on PATH
  // Only the leading slash is checked, as the folder that holds sh differs between systems.
  EXPECT_EQ(CheckToolProgram("sh").program.substr(0, 1), "/");
  EXPECT_EQ(CheckToolProgram(plain).message, std::string(kToolNotExecutableMessage) + "\n(" + plain + ")");
  // rfind with position 0 is a "starts with" test. A folder can carry execute permission too, so
  // permission alone cannot tell a program.
  EXPECT_EQ(CheckToolProgram((dir_ / "folder").string()).message.rfind(kToolNotExecutableMessage, 0), 0u);
  EXPECT_EQ(CheckToolProgram(dir_.string() + "/none").message,
            std::string(kToolNotFoundMessage) + "\n(" + dir_.string() + "/none)");
  EXPECT_FALSE(CheckToolProgram("plain.txt").ok());  // on PATH, but not executable
  EXPECT_FALSE(CheckToolProgram("").ok());

  // A relative PATH entry never decides: the current folder holds a "tool" too.
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  ::setenv("PATH", ".:relative", 1);
  EXPECT_FALSE(CheckToolProgram("tool").ok());
  // Later tests would otherwise start in the temporary folder.
  fs::current_path(cwd);
}

// "~/" names the home folder, for tools and browsers alike; "~user" and a "~"
// inside a path are names as they stand.
TEST_F(ToolFilesTest, AToolPathMayStartAtTheHomeFolder) {
  // Copied into a string at once, because the pointer from getenv may no longer hold after setenv.
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", dir_.c_str(), 1);
  fs::create_directories(dir_ / "bin");
  const std::string tool = Write("bin/tool", "#!/bin/sh\n", 0755);
  EXPECT_EQ(ExpandHomePath("~/bin/tool"), tool);
  EXPECT_EQ(ExpandHomePath("~"), dir_.string());
  EXPECT_EQ(ExpandHomePath("~other/bin"), "~other/bin");
  EXPECT_EQ(ExpandHomePath("/opt/~/x"), "/opt/~/x");
  EXPECT_EQ(CheckToolProgram("~/bin/tool").program, tool);
  // The message shows the path as it was typed, not the expanded one.
  EXPECT_EQ(CheckToolProgram("~/bin/none").message, std::string(kToolNotFoundMessage) + "\n(~/bin/none)");
  ::setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(ToolFilesTest, FullWidthBlankBecomesASpaceOnlyWhenThePathNamesNothing) {
  // This name really holds a full-width blank, so replacing it would lose an existing tool.
  const std::string real = Write("my　tool", "#!/bin/sh\n", 0755);
  EXPECT_EQ(NormalizeToolPath(real), real);
  EXPECT_EQ(NormalizeToolPath(dir_.string() + "/new　tool　x"), dir_.string() + "/new tool x");
  EXPECT_EQ(NormalizeToolPath(""), "");

  TToolTable table{};
  table[0].path = real;
  table[1].path = dir_.string() + "/a　b";
  NormalizeToolPaths(table);
  EXPECT_EQ(table[0].path, real);
  EXPECT_EQ(table[1].path, dir_.string() + "/a b");
}

// The message counts rows from one, so table[3] is reported as the 4th. Row 5 is bad as well but
// goes unmentioned.
TEST_F(ToolFilesTest, DialogWarnsAboutTheFirstBadRowOnly) {
  TToolTable table{};
  table[1].path = Write("ok", "#!/bin/sh\n", 0755);
  table[3].path = dir_.string() + "/missing";
  table[5].path = dir_.string() + "/also-missing";
  EXPECT_EQ(ToolPathWarning(table), "4番目のパスが正しく設定されていません。\n(" + table[3].path + ")");
  // An empty path is an unused row and gives no warning.
  table[3].path.clear();
  table[5].path.clear();
  EXPECT_EQ(ToolPathWarning(table), std::nullopt);
}

TEST_F(ToolFilesTest, StartsWithAnArgumentListAndNoShell) {
  const std::string out = (dir_ / "out.txt").string();
  const std::string marker = (dir_ / "pwned").string();
  // Prints each argument on a line, then its standard input and whether it
  // leads a session of its own.
  const std::string tool = Write("echo args", "#!/bin/sh\n"
                                              "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + out + ".tmp'\n"
                                              "readlink /proc/self/fd/0 >> '" + out + ".tmp'\n"
                                              "sid=$(cut -d' ' -f6 /proc/$$/stat)\n"
                                              "[ \"$sid\" = \"$$\" ] && echo own-session >> '" + out + ".tmp'\n"
                                              "echo end >> '" + out + ".tmp'\n"
                                              "mv '" + out + ".tmp' '" + out + "'\n",
                                 0755);
  TToolSlot row;
  row.path = tool;
  row.params = "/j=$Line \"$Path$File\" $SelTxt";
  TToolContext c = Context();
  // A shell reading this text would create the marker file, by the command after the semicolon or
  // by the substitution.
  c.selectedText = "; touch " + marker + " $(touch " + marker + ")";
  const TStartResult r = StartTool(row, c);
  // Without a process there is no output, and the wait below would run its full time.
  ASSERT_TRUE(r.started) << r.message;
  EXPECT_GT(r.pid, 0);
  EXPECT_EQ(WaitForOutput(out),
            "[/j=3]\n[/home/u/文書/a b.txt]\n[" + c.selectedText + "]\n/dev/null\nown-session\nend\n");
  // Checked after the output is complete; before that, a missing marker would prove nothing.
  EXPECT_FALSE(fs::exists(marker));

  // Nobody waits for the tool, yet it does not stay behind as a zombie.
  const std::string proc = "/proc/" + std::to_string(r.pid);
  // A zombie keeps its entry in /proc, so the entry vanishes only once the ended process has been
  // reaped.
  for (int i = 0; i < 500 && fs::exists(proc); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(fs::exists(proc));
}

TEST_F(ToolFilesTest, StartFailuresAreReported) {
  TToolSlot row;
  row.path = (dir_ / "missing").string();
  EXPECT_EQ(StartTool(row, Context()).message, std::string(kToolNotFoundMessage) + "\n(" + row.path + ")");

  struct Case {
    const char* name;
    const char* text;
  };
  // Both files exist and are executable, so they pass the path check and fail only when the system
  // tries to run them. The literal is split after \x7f because the E of ELF is a hex digit and
  // would be read as part of the escape.
  for (const Case c : {Case{"no-interpreter", "#!/nonexistent/interpreter\n"},
                       Case{"no-shebang", "\x7f" "ELF not really\n"}}) {
    row.path = Write(c.name, c.text, 0755);
    const TStartResult r = StartTool(row, Context());
    EXPECT_FALSE(r.started) << c.name;
    // Only the start of the message is compared; the reason after the path is left open.
    EXPECT_EQ(r.message.rfind(std::string(kToolStartFailedMessage) + "\n(" + row.path + ")\n", 0), 0u)
        << c.name << ": " << r.message;
  }
  // The length 3 keeps the NUL inside the string. Program arguments end at a NUL, so this one
  // would arrive as "a"; the start is refused instead.
  EXPECT_FALSE(StartProgram("/bin/true", {std::string("a\0b", 3)}).started);
}

TEST(ToolActions, SevenToolsAndTheirFamily) {
  const auto actions = ToolActions();
  // Stops here on a wrong size, since the fixed indexes below would run past the end. Tags count
  // from one: index 6 has tag 7.
  ASSERT_EQ(actions.size(), 10u);
  EXPECT_EQ(actions[0].name, "Tool1");
  EXPECT_EQ(actions[6].caption, "外部ツール７");
  EXPECT_EQ(actions[6].tag, 7);
  EXPECT_EQ(actions[8].name, "CalcExe");
  EXPECT_EQ(actions[9].caption, "印刷について(&P)");
  EXPECT_EQ(FileNamePart("/opt/bin/tool"), "tool");
  EXPECT_EQ(FileNamePart("tool"), "tool");
}

}  // namespace
}  // namespace lumora
