/*
 * Checks that a claim on a document path, recorded under a common folder, belongs to one
 * TFileClaim object at a time. It ends when the holder releases it, claims another path or dies
 * with its process. Two objects in this process contend first, then a forked child is killed while
 * it holds a claim. Each step relies on the claims left by the steps before it.
 */
#include "core/shell/fileclaim.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <filesystem>

namespace lumora {
namespace {

namespace fs = std::filesystem;

class FileClaimTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = (fs::temp_directory_path() / ("lumora-claim-" + std::to_string(::getpid()))).string();
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string folder_;
};

TEST_F(FileClaimTest, OneClaimAtATimeAndItGoesWithTheHolder) {
  using R = TFileClaim::TResult;
  TFileClaim a, b;
  std::string holder;
  EXPECT_EQ(a.Claim(folder_, "/doc/a.txt", "copy-a"), R::Claimed);
  EXPECT_EQ(a.Claim(folder_, "/doc/a.txt", "copy-a"), R::Claimed);  // again: still its own
  // Both objects live in one process, so holders are told apart by object, not merely by process.
  EXPECT_EQ(b.Claim(folder_, "/doc/a.txt", "copy-b", &holder), R::HeldByOther);
  EXPECT_EQ(holder, "copy-a");
  EXPECT_TRUE(b.HeldElsewhere(folder_, "/doc/a.txt", &holder));
  EXPECT_FALSE(a.HeldElsewhere(folder_, "/doc/a.txt"));
  // Moving to another file gives the first up.
  EXPECT_EQ(a.Claim(folder_, "/doc/b.txt", "copy-a"), R::Claimed);
  EXPECT_EQ(b.Claim(folder_, "/doc/a.txt", "copy-b"), R::Claimed);
  EXPECT_EQ(b.Path(), "/doc/a.txt");
  b.Release();
  EXPECT_FALSE(a.HeldElsewhere(folder_, "/doc/a.txt"));

  // A process that ends, however it ends, leaves no claim behind.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TFileClaim c;
    const bool ok = c.Claim(folder_, "/doc/c.txt", "child") == R::Claimed;
    (void)!::write(ready[1], ok ? "1" : "0", 1);
    ::pause();
    ::_exit(0);
  }
  char flag = 0;
  // Blocks until the child has tried its claim, so the attempt below cannot come first.
  ASSERT_EQ(::read(ready[0], &flag, 1), 1);
  EXPECT_EQ(flag, '1');
  EXPECT_EQ(a.Claim(folder_, "/doc/c.txt", "copy-a", &holder), R::HeldByOther);
  EXPECT_EQ(holder, "child");
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // waitpid has returned, so the child is gone for certain.
  EXPECT_EQ(a.Claim(folder_, "/doc/c.txt", "copy-a"), R::Claimed);
  EXPECT_EQ(TFileClaim().Claim("", "/doc/d.txt", "x"), R::Unavailable);
}

}  // namespace
}  // namespace lumora
