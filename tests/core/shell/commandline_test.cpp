/*
 * Checks how ParseCommandLine sorts arguments into a jump target and one file name. Arguments are
 * judged one after another, with the last number and the last file name winning. A malformed
 * option makes the whole result not ok, with the other fields at their defaults. An optional
 * predicate tells the parser which arguments name existing files, and those are never read as
 * options.
 */
#include "core/shell/commandline.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(CommandLine, JumpOptionsAndFileNames) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string file;
    // Counted from 0 while the option counts from 1, so /JL=10 gives 9; /J=0 would give -1 and is
    // raised to 0.
    long long target;
    // Set by /JL and not by /J, whatever the case of the letters.
    bool fileLine;
    bool end;
  } cases[] = {
      {{"memo.txt"}, true, "memo.txt", 0, false, false},
      {{"/JL=10", "a.txt"}, true, "a.txt", 9, true, false},
      {{"a.txt", "/J=10"}, true, "a.txt", 9, false, false},
      {{"-je", "a.txt"}, true, "a.txt", 0, false, true},
      {{"/j=5", "/JL=3", "a.txt"}, true, "a.txt", 2, true, false},  // the last number wins
      {{"/J=0", "a.txt"}, true, "a.txt", 0, false, false},          // a negative target becomes 0
      {{"a.txt", "b.txt"}, true, "b.txt", 0, false, false},         // the last file wins
      {{"/x", "a.txt"}, true, "a.txt", 0, false, false},            // other options are file names...
      {{"a.txt", "/x"}, true, "/x", 0, false, false},               // ...and may win
      {{"/J=abc", "a.txt"}, false, "", 0, false, false},
      {{"/J", "a.txt"}, false, "", 0, false, false},
      {{"/JL", "a.txt"}, false, "", 0, false, false},
      {{"-", "a.txt"}, false, "", 0, false, false},
      {{"", "a.txt"}, false, "", 0, false, false},
      {{"/JE"}, true, "", 0, false, true},
      // Absolute paths start with "/": only the option's own shapes are options.
      {{"/jobs/a.txt"}, true, "/jobs/a.txt", 0, false, false},
      {{"/Jeff/notes.txt"}, true, "/Jeff/notes.txt", 0, false, false},
      {{"/JL/x.txt"}, true, "/JL/x.txt", 0, false, false},
      {{"/J=3", "/JX"}, true, "/JX", 2, false, false},
      {{}, true, "", 0, false, false},
  };
  for (const auto& c : cases) {
    const TCommandLine cl = ParseCommandLine(c.args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(cl.ok, c.ok);
    EXPECT_EQ(cl.fileName, c.file);
    EXPECT_EQ(cl.target, c.target);
    EXPECT_EQ(cl.targetIsFileLine, c.fileLine);
    EXPECT_EQ(cl.toEnd, c.end);
  }
}

TEST(CommandLine, AnArgumentNamingAnExistingFileIsAFile) {
  // Stands in for a look at the disk, so the test needs no files with such names.
  const auto exists = [](const std::string& a) { return a == "-je" || a == "/J=2"; };
  TCommandLine cl = ParseCommandLine({"-je"}, exists);
  EXPECT_EQ(cl.fileName, "-je");
  EXPECT_FALSE(cl.toEnd);
  cl = ParseCommandLine({"/JL=4", "/J=2"}, exists);
  EXPECT_TRUE(cl.ok);
  EXPECT_EQ(cl.fileName, "/J=2");
  // The 4 of /JL=4 less one. Had /J=2 been read as an option, the target would be 1.
  EXPECT_EQ(cl.target, 3);
  EXPECT_TRUE(cl.targetIsFileLine);
}

}  // namespace
}  // namespace lumora
