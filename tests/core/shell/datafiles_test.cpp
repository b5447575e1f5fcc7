// Where shipped files are found: beside the program, in an installed tree
// wherever it was unpacked, in the sources for a program of the build tree,
// and never in the sources for a program elsewhere.
#include "core/shell/datafiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tempdir.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

class ShippedFileTest : public testing_support::TempDirTest {
 protected:
  // A file, with the folders it needs, under the test folder.
  void Put(const std::string& relative) {
    fs::create_directories((dir_ / relative).parent_path());
    Write(relative, "x\n");
  }
};

TEST_F(ShippedFileTest, InstalledTreeIsFoundWhereverItLies) {
  // As a package unpacked by hand or a DESTDIR install leaves it: nothing at the configured prefix.
  Put("root/usr/share/lumora/teikei.txt");
  Put("root/usr/share/lumora/help/lumora.html");
  fs::create_directories(dir_ / "root/usr/bin");
  const std::string bin = Path("root/usr/bin");
  EXPECT_EQ(ShippedFilePath(bin, "teikei.txt"), bin + "/../share/lumora/teikei.txt");
  EXPECT_EQ(ShippedFilePath(bin, kHelpContentsFile), bin + "/../share/lumora/help/lumora.html");
  EXPECT_EQ(MissingShippedFiles(bin, {"teikei.txt", "help/lumora.html"}), std::vector<std::string>{});

  // A copy beside the program comes first.
  Put("root/usr/bin/teikei.txt");
  EXPECT_EQ(ShippedFilePath(bin, "teikei.txt"), bin + "/teikei.txt");
}

TEST_F(ShippedFileTest, FoldersAndMissingFilesAreNotTaken) {
  fs::create_directories(dir_ / "bin/teikei.txt");               // a folder of the name beside the program
  fs::create_directories(dir_ / "share/lumora/SearchEngines.txt");  // and in the installed place
  const std::string bin = Path("bin");
  // A program outside the build tree never reads the sources' data/, though it holds both files.
  EXPECT_EQ(ShippedFilePath(bin, "teikei.txt"), InstalledDataDir() + "teikei.txt");
  EXPECT_EQ(ShippedFilePath(bin, "SearchEngines.txt"), InstalledDataDir() + "SearchEngines.txt");
  EXPECT_EQ(ShippedFilePath("", "Default.ecl"), InstalledDataDir() + "Default.ecl");
  if (!fs::exists(InstalledDataDir() + "teikei.txt")) {
    EXPECT_EQ(MissingShippedFiles(bin, {"teikei.txt"}), std::vector<std::string>{InstalledDataDir() + "teikei.txt"});
  }
}

TEST(ShippedFile, BuildTreeReadsTheSourcesData) {
  // This test program lies in the build tree; nothing is beside it.
  const std::string programDir = fs::read_symlink("/proc/self/exe").parent_path().string();
  for (const char* name : {"teikei.txt", "SearchEngines.txt", "Default.ecl", "sample.cpp"}) {
    EXPECT_EQ(ShippedFilePath(programDir, name), std::string(LUMORA_SOURCE_DIR) + "/data/" + name);
  }
  EXPECT_EQ(MissingShippedFiles(programDir, {"teikei.txt", "no-such-file.txt"}),
            std::vector<std::string>{InstalledDataDir() + "no-such-file.txt"});
}

}  // namespace
}  // namespace lumora
