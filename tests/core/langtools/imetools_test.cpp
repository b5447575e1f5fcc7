// What "StartIME" runs for the session's input-method framework, and which
// mozc_tool modes a program file offers.
#include "core/langtools/imetools.h"

#include <gtest/gtest.h>

#include <map>

#include "langtools_fixture.h"

namespace lumora {
namespace {

using testing_support::TempFolderTest;

// Both lookups are lambdas over the table row, so the result depends on neither the environment
// nor the PATH of the machine that runs the test.
TEST(ImeSwitch, FollowsTheSessionsFramework) {
  struct TCase {
    std::map<std::string, std::string> env;
    std::vector<std::string> onPath;
    const char* framework;
    std::vector<std::string> args;
    const char* note;  // part of the note when framework is ""
  };
  const TCase cases[] = {
      {{{"XMODIFIERS", "@im=fcitx"}}, {"fcitx5-remote", "ibus"}, "fcitx5", {"-o"}, ""},
      {{{"QT_IM_MODULE", "fcitx5"}}, {"fcitx5-remote"}, "fcitx5", {"-o"}, ""},
      {{{"GTK_IM_MODULE", "ibus"}}, {"ibus"}, "ibus", {"engine", "mozc-jp"}, ""},
      {{{"XMODIFIERS", "@im=fcitx"}}, {"ibus"}, "", {}, "fcitx5-remote が見つからない"},
      {{{"XMODIFIERS", "@im=ibus"}}, {}, "", {}, "ibus コマンドが見つからない"},
      {{}, {"fcitx5-remote", "ibus"}, "", {}, "fcitx5 も IBus も動いていない"},
  };
  for (const TCase& c : cases) {
    const TImeSwitch s = ImeSwitchFor(
        [&](const char* var) {
          const auto it = c.env.find(var);
          // An unset variable reads as the empty string, so the last row, with an empty map,
          // stands for a session that names no framework.
          return it == c.env.end() ? std::string() : it->second;
        },
        [&](const std::string& program) {
          for (const std::string& p : c.onPath) {
            if (p == program) return "/usr/bin/" + p;
          }
          return std::string();
        });
    SCOPED_TRACE(c.framework);
    EXPECT_EQ(s.framework, c.framework);
    EXPECT_EQ(s.args, c.args);
    if (*c.framework) {
      // The framework's name is not always its program's: fcitx5 is switched with fcitx5-remote,
      // while ibus is both. The first letter is enough to tell the two apart.
      EXPECT_EQ(s.program, "/usr/bin/" + std::string(*c.framework == 'f' ? "fcitx5-remote" : "ibus"));
      EXPECT_EQ(s.note, "");
    } else {
      EXPECT_NE(s.note.find(c.note), std::string::npos) << s.note;
    }
  }
}

class MozcToolTest : public TempFolderTest {};

TEST_F(MozcToolTest, ModesNamedAsWholeWords) {
  // The length 50 is explicit because a plain literal would end at its first NUL, after ELF. It
  // takes in the NUL behind hand_writing_x, so word_register_dialog is a separate word that the
  // end of the file closes.
  const std::string tool =
      Write("mozc_tool", std::string("\x7f" "ELF\0config_dialog\0dictionary_tool\0hand_writing_x\0", 50) +
                             "word_register_dialog");
  // The modes do not come in file order: word_register_dialog is last in the file and first here.
  EXPECT_EQ(MozcToolModes(tool), (std::vector<std::string>{"word_register_dialog", "config_dialog", "dictionary_tool"}));
  EXPECT_TRUE(MozcToolModes(Path("none")).empty());
  // The real one, when it is installed.
  if (MozcToolModes(kDefaultMozcTool).empty()) GTEST_SKIP() << "no " << kDefaultMozcTool;
  const auto real = MozcToolModes(kDefaultMozcTool);
  EXPECT_NE(std::find(real.begin(), real.end(), "word_register_dialog"), real.end());
}

}  // namespace
}  // namespace lumora
