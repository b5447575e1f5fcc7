/*
 * Checks the ini file in the folder named by LUMORA_USER_DIR: its first contents, how missing
 * entries are read, the tool slots, the recent files and the error when the folder cannot be made.
 * Where a test uses the file, PrepareUserFolder comes first and OpenIni follows before anything is
 * read or written. The recent-files list is shared by running copies of the program, so an
 * addition has to join what the file holds at that moment.
 */
#include "core/shell/marlini.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace lumora {
namespace {

namespace fs = std::filesystem;

class MarlIniTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("lumora-ini-" + std::to_string(::getpid()));
    // The folder is cleared but not created, so PrepareUserFolder has to make it together with the
    // levels below it.
    fs::remove_all(root_);
    ::setenv("LUMORA_USER_DIR", (root_ / "config" / "lumora").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("LUMORA_USER_DIR");
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(MarlIniTest, FirstStartWritesTheBuiltInState) {
  TMarlIniUnit::PrepareUserFolder();
  TMarlIniUnit ini;
  ini.OpenIni("/usr/bin/lumora");
  EXPECT_EQ(ini.IniFileName(), (root_ / "config" / "lumora" / "lumora.ini").string());
  EXPECT_FALSE(ini.IniExists());
  // OpenIni alone creates no file; this save does. The bounds begin with the top and end with the
  // width, so 755 is found under MainWidth, and false is stored as MainState 0.
  ini.SaveQuickSettings({10, 20, 507, 755}, false, TSettingValues{});
  ASSERT_TRUE(ini.IniExists());
  const TProfileFile& f = ini.File();
  for (const char* key : {"StartIME", "WindowAdjust", "CodePanel", "ToolPanel", "SubFolder"}) {
    EXPECT_EQ(f.ReadString("Setting", key, ""), "1") << key;
  }
  EXPECT_EQ(f.ReadString("Setting", "Folding", ""), "0");
  EXPECT_EQ(f.ReadString("Setting", "GrepLeft", ""), "30");
  EXPECT_EQ(f.ReadString("Setting", "BracketLeft", ""), "≪");
  EXPECT_EQ(f.ReadString("Size", "MainWidth", ""), "755");
  EXPECT_EQ(f.ReadString("Size", "MainState", ""), "0");
}

TEST_F(MarlIniTest, ReadingKeepsWhatIsMissing) {
  TMarlIniUnit::PrepareUserFolder();
  TMarlIniUnit ini;
  ini.OpenIni("/opt/x/lumora");
  ini.SaveQuickSettings({1, 2, 3, 4}, true, TSettingValues{});
  ini.File().DeleteKey("Setting", "SubFolder");
  ini.File().DeleteKey("Setting", "CodePanel");
  ini.File().DeleteKey("Setting", "GrepLeft");
  ini.File().WriteInteger("Setting", "EditorBKColor", 7);
  ini.File().WriteString("Setting", "FileMask", "");

  TSettingValues s;
  // These values differ from the expected defaults, so the checks can tell a value that was kept
  // from one that was set by reading.
  s.GrepLeft = 55;
  s.CodePanel = false;
  ini.ReadSettings(s);
  EXPECT_FALSE(s.SubFolder);   // a missing boolean is false...
  EXPECT_TRUE(s.CodePanel);    // ...except the panels, which show
  EXPECT_EQ(s.GrepLeft, 55);   // a missing integer keeps the window's value
  // The 7 put into the file above does not come through.
  EXPECT_EQ(s.EditorBKColor, 0);
  EXPECT_EQ(s.FileMask, TSettingValues{}.FileMask);  // an empty string keeps too

  TWindowBounds b{100, 100, 100, 100};
  ini.ReadWindowBounds(b);
  EXPECT_EQ(b.top, 1);
  EXPECT_EQ(b.width, 4);
  EXPECT_EQ(ini.ReadWindowState(), 1);
  ini.File().DeleteKey("Size", "MainState");
  // -1 stands for "not stored", apart from the 0 and 1 that a save writes.
  EXPECT_EQ(ini.ReadWindowState(), -1);
}

TEST_F(MarlIniTest, ToolsAndRecentFilesRoundTrip) {
  TMarlIniUnit::PrepareUserFolder();
  TMarlIniUnit ini;
  ini.OpenIni("lumora");
  std::array<TToolSlot, TMarlIniUnit::kToolCount> tools{};
  tools[0] = {"/usr/bin/grep", "検索", " -n %f ", true};
  ini.WriteTools(tools);
  // The blanks at both ends count as part of the parameters and must survive the file. Slot 0 is
  // stored under keys that begin with 1.
  EXPECT_EQ(ini.File().ReadString("AUX", "1_param", "").size(), std::string(" -n %f ").size());
  const auto back = ini.ReadTools();
  EXPECT_EQ(back[0].params, " -n %f ");
  EXPECT_EQ(back[0].caption, "検索");
  EXPECT_TRUE(back[0].saveFirst);
  EXPECT_FALSE(back[1].saveFirst);

  ini.WriteRecentFiles({"/a/メモ.txt", " ", "", "", "", "", ""});
  const auto files = ini.ReadRecentFiles();
  EXPECT_EQ(files[0], "/a/メモ.txt");
  // The entry of a single blank comes back as empty.
  EXPECT_EQ(files[1], "");
}

TEST_F(MarlIniTest, RecentFilesAddedByCopiesAtOnceAreAllKept) {
  TMarlIniUnit::PrepareUserFolder();
  // Seven processes add a file each at the same moment (as the file
  // manager's "open with" of seven files starts seven copies).
  int go[2];
  // The read in a child returns only when every write end is closed. Each child therefore closes
  // its inherited copy, and the parent closes the last one after all the forks. A copy left open
  // in a child would keep them all waiting.
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> children;
  for (int k = 0; k < TMarlIniUnit::kRecentFileCount; ++k) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(go[1]);
      char c;
      (void)!::read(go[0], &c, 1);  // all start when the pipe closes
      TMarlIniUnit ini;
      ini.OpenIni("lumora");
      // This list may be out of date by the time the child adds its file. AddRecentFile must not
      // write it back as it stands, or entries from the other children would be lost.
      ini.ReadRecentFiles();
      ini.AddRecentFile("/doc/file" + std::to_string(k) + ".txt");
      ::_exit(0);
    }
    children.push_back(pid);
  }
  ::close(go[0]);
  ::close(go[1]);
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TMarlIniUnit ini;
  ini.OpenIni("lumora");
  auto files = ini.ReadRecentFiles();
  // The order in which the children got their turn is open, so only the set of names is compared.
  // There are as many children as places, so one lost entry shows.
  std::sort(files.begin(), files.end());
  for (int k = 0; k < TMarlIniUnit::kRecentFileCount; ++k) EXPECT_EQ(files[k], "/doc/file" + std::to_string(k) + ".txt");
}

TEST_F(MarlIniTest, RecentPathsThatAPlainValueCannotHoldComeBackWhole) {
  TMarlIniUnit::PrepareUserFolder();
  TMarlIniUnit ini;
  ini.OpenIni("lumora");
  const std::string names[] = {"/tmp/new\nline.txt", "/tmp/ends in a blank ", "/tmp/100%\tdone", "/a/メモ.txt"};
  for (const std::string& n : names) ini.AddRecentFile(n);
  const auto files = ini.ReadRecentFiles();
  // The newest comes first: names[3] is at place 0 and names[0] at place 3.
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(files[k], names[3 - k]);
  EXPECT_EQ(files[4], "");
  // Added again, a path is moved to the top, not kept twice.
  const auto again = ini.AddRecentFile(names[0]);
  EXPECT_EQ(again[0], names[0]);
  EXPECT_EQ(std::count(again.begin(), again.end(), names[0]), 1);
  // A path with a line break is stored as a file URL with the break as %0A, while an ordinary path
  // stays as it is.
  EXPECT_EQ(ini.File().ReadString("Files", "R1", ""), "file:///tmp/new%0Aline.txt");
  EXPECT_EQ(ini.File().ReadString("Files", "R2", ""), "/a/メモ.txt");
}

TEST_F(MarlIniTest, AFolderThatCannotBeMadeIsReported) {
  fs::create_directories(root_);
  // A plain file takes the name of the parent folder, so neither it nor the folder below can be
  // made. The message names this level, not the deeper one that was asked for.
  std::ofstream(root_ / "config") << "a file where the folder should be";
  try {
    TMarlIniUnit::PrepareUserFolder();
    FAIL() << "no error";
  } catch (const TUserFolderError& e) {
    EXPECT_EQ(std::string(e.what()), (root_ / "config").string() + "を作成できません。");
  }
}

}  // namespace
}  // namespace lumora
