#include "core/shell/commandline.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(CommandLine, JumpOptionsAndFileNames) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string file;
    long long target;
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
      {{"/JX", "a.txt"}, true, "a.txt", 0, false, false},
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

}  // namespace
}  // namespace lumora
