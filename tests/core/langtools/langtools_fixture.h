// A private folder per test, and the dictionary fixtures.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lumora::testing_support {

// Base for tests that need files: each test gets an empty folder of its own, removed when the test
// ends.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart; the test name separates
    // tests within one program.
    dir_ = std::filesystem::temp_directory_path() /
           ("lumora-lt-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a crashed run with the same process id may have left.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // The stream is a temporary, so the file is closed before its path is returned.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  // A file that cannot be opened reads as an empty string, so a log may be read before it exists.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static std::string Fixture(const std::string& name) { return std::string(LUMORA_TEST_DATA) + "/langtools/" + name; }
  // The EDICT fixture copied into the test's folder, so that tests may change it.
  std::string EdictCopy() const { return Write("edict", Read(Fixture("edict-sample"))); }

  std::filesystem::path dir_;
};

}  // namespace lumora::testing_support
