/*
 * Checks the ini reader and writer: how lines are parsed, how a change is merged into the existing
 * text, and what happens when the file changes, is shared or cannot be read. Tests put raw bytes
 * at path_, work on them through TProfileFile, and compare either the values read or the bytes
 * left on disk. Several objects, even in separate processes, may use one file, so a write has to
 * start from the current content and not from what the object read earlier.
 */
#include "core/shell/profilefile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/document/marlfileunit.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

class ProfileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lumora-profile-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / "test.ini").string();
    fs::remove(path_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Put(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  // Reads the bytes past TProfileFile, so a test sees what is really on disk, with comments, blank
  // lines and line ends.
  std::string Text() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(ProfileTest, ReadingRules) {
  // The spaced line ends in a carriage return, which must go along with the blanks around the key
  // and the value.
  Put("; comment\n[Setting]\nquoted=\"  two blanks  \"\ninner=\"a\"b\"\nhalf=\"open\n  spaced  =  value  \r\n"
      "hex=0x1F\nneg=-1\nbad=12abc\nempty=\nbool2=2\n[other]\nquoted=elsewhere\n");
  TProfileFile f(path_);
  EXPECT_EQ(f.ReadString("Setting", "quoted", "d"), "  two blanks  ");
  EXPECT_EQ(f.ReadString("Setting", "inner", "d"), "a\"b");  // one enclosing pair only
  EXPECT_EQ(f.ReadString("Setting", "half", "d"), "\"open");
  EXPECT_EQ(f.ReadString("setting", "SPACED", "d"), "value");  // names match without case
  EXPECT_EQ(f.ReadString("Setting", "missing", "d"), "d");
  EXPECT_EQ(f.ReadString("Nowhere", "quoted", "d"), "d");
  EXPECT_EQ(f.ReadString("Setting", "empty", "d"), "");
  EXPECT_EQ(f.ReadInteger("Setting", "hex", 0), 31);
  EXPECT_EQ(f.ReadInteger("Setting", "neg", 0), -1);
  // The whole text has to be a number: 12abc gives the default 7, not 12.
  EXPECT_EQ(f.ReadInteger("Setting", "bad", 7), 7);
  EXPECT_EQ(f.ReadInteger("Setting", "empty", 7), 7);
  EXPECT_EQ(f.ReadInteger("Setting", "quoted", 7), 7);
  EXPECT_TRUE(f.ReadBool("Setting", "bool2", false));
  EXPECT_TRUE(f.ReadBool("Setting", "missing", true));
  EXPECT_FALSE(f.ReadBool("Setting", "neg", false) == false);  // -1 is non-zero
  EXPECT_EQ(f.ReadString("other", "quoted", "d"), "elsewhere");
}

TEST_F(ProfileTest, LongValuesAreCutTo2047Characters) {
  const std::string kanji(3000 * 3, 'x');
  std::string value;
  for (int i = 0; i < 3000; ++i) value += "字";
  Put("[s]\nk=" + value + "\n");
  const std::string got = TProfileFile(path_).ReadString("s", "k", "");
  // The limit counts characters, not bytes. Each of these takes three bytes in UTF-8, so 9000
  // bytes are cut to 2047 * 3 = 6141 and no character is split.
  EXPECT_EQ(got.size(), 2047u * 3);
}

TEST_F(ProfileTest, WritesChangeOnlyTheirKey) {
  Put("; keep me\n[A]\nx=1\ny=2\n\n[B]\nz=3\n");
  TProfileFile f(path_);
  f.WriteInteger("a", "X", 10);     // existing key, other case: replaced in place
  f.WriteString("A", "new", "v");   // new key: end of its section
  f.WriteBool("C", "flag", true);   // new section at the end
  f.DeleteKey("B", "z");
  // The key takes the caller's spelling, while the section header keeps its own. The new key goes
  // before the blank line that ends [A], the emptied [B] keeps its header, and [C] is set off by a
  // blank line.
  EXPECT_EQ(Text(), "; keep me\n[A]\nX=10\ny=2\nnew=v\n\n[B]\n\n[C]\nflag=1\n");
}

TEST_F(ProfileTest, CopiesSharingTheFileDoNotUndoEachOther) {
  TProfileFile first(path_), second(path_);
  // The second object was made before R1 was written. Its own write must still keep R1, and the
  // next write by the first object must keep R2.
  first.WriteString("Files", "R1", "/a.txt");
  second.WriteString("Files", "R2", "/b.txt");
  first.WriteString("Files", "R1", "/c.txt");
  EXPECT_EQ(second.ReadString("Files", "R1", ""), "/c.txt");
  EXPECT_EQ(first.ReadString("Files", "R2", ""), "/b.txt");
}

TEST_F(ProfileTest, AValueStaysOneLine) {
  TProfileFile f(path_);
  f.WriteString("s", "k", "line1\r\nk2=evil");
  // The carriage return and the line feed each become a blank, so the rest cannot start a line and
  // turn into a key of its own.
  EXPECT_EQ(f.ReadString("s", "k", ""), "line1  k2=evil");
  EXPECT_EQ(f.ReadString("s", "k2", "none"), "none");
  // A NUL would end the value for a C reader and hide what follows it.
  f.WriteString("s", "n", std::string("a\0b\nk3=evil", 11));
  EXPECT_EQ(f.ReadString("s", "n", ""), "a b k3=evil");
  EXPECT_EQ(f.ReadString("s", "k3", "none"), "none");
  EXPECT_EQ(Text().find('\0'), std::string::npos);
}

TEST_F(ProfileTest, SectionsOfOneNameAreOneSection) {
  Put("[A]\nk=1\n[B]\nb=1\n[a]\nK=2\nj=3\n\n");
  TProfileFile f(path_);
  EXPECT_EQ(f.ReadString("A", "k", ""), "1");  // the first of its name wins
  // A batch collects changes without touching the file; Write then applies them together.
  TProfileFile::TBatch batch;
  batch.WriteString("a", "k", "8");
  batch.WriteString("A", "new", "n");  // after the last line of the section's last header
  batch.DeleteKey("B", "b");
  batch.WriteString("a", "k", "9");  // the last change of a key wins
  batch.WriteString("C", "x", "1");
  batch.WriteString("c", "y", "2");  // one new section for both
  f.Write(batch);
  // The change of k goes to the first match, in the first [A], and leaves the later K=2 alone. The
  // file already ended in a blank line, so none is added before [C].
  EXPECT_EQ(Text(), "[A]\nk=9\n[B]\n[a]\nK=2\nj=3\nnew=n\n\n[C]\nx=1\ny=2\n");
  // Keys of both sections are listed in file order, and the repeated name is not merged.
  EXPECT_EQ(f.ReadKeys("A"), (std::vector<std::string>{"k", "K", "j", "new"}));
}

TEST_F(ProfileTest, OverlongLinesAreNoKeysButAreKept) {
  // The key and equals sign come on top of the limit, so the line is five characters too long.
  const std::string overlong = "long=" + std::string(TProfileText::kLineLimit, 'x');
  Put("[s]\n" + overlong + "\nk=1");
  TProfileFile f(path_);
  // Read returns nullopt for an absent key, where ReadString would hide the difference behind its
  // default.
  EXPECT_EQ(f.Read("s", "long"), std::nullopt);
  EXPECT_EQ(f.ReadString("s", "k", ""), "1");
  f.WriteString("s", "k", "2");
  // The last line had no line end; rewriting it adds one and leaves the overlong line as it was.
  EXPECT_EQ(Text(), "[s]\n" + overlong + "\nk=2\n");
  // A value too long for one line is cut so that it still reads back.
  f.WriteString("s", "big", std::string(2 * TProfileText::kLineLimit, 'y'));
  EXPECT_EQ(f.ReadString("s", "big", "").size(), TProfileFile::kReadLimit);
}

TEST_F(ProfileTest, AChangedFileIsReadAgain) {
  Put("[s]\nk=1\n");
  TProfileFile f(path_);
  EXPECT_EQ(f.ReadString("s", "k", ""), "1");
  struct stat before {};
  ASSERT_EQ(::stat(path_.c_str(), &before), 0);
  // Sets the modification time exactly, so a test does not depend on the clock or on how finely
  // the file system keeps time.
  auto setTimes = [&](const std::string& path, timespec mtime) {
    const timespec times[2] = {before.st_atim, mtime};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  // In place, same size, same second: only the nanoseconds tell.
  {
    std::fstream io(path_, std::ios::in | std::ios::out | std::ios::binary);
    // Offset 6 is the value: four bytes for the header line, then the key and the equals sign.
    io.seekp(6);
    io << '2';
  }
  // The remainder keeps the nanoseconds within the range utimensat accepts; 999999999 becomes 0,
  // which still differs from the old value.
  setTimes(path_, {before.st_mtim.tv_sec, (before.st_mtim.tv_nsec + 1) % 1000000000});
  EXPECT_EQ(f.ReadString("s", "k", ""), "2");
  // Replaced by another file of the same size and time: the inode tells.
  const std::string other = path_ + ".new";
  std::ofstream(other, std::ios::binary) << "[s]\nk=3\n";
  setTimes(other, before.st_mtim);
  ASSERT_EQ(::rename(other.c_str(), path_.c_str()), 0);
  EXPECT_EQ(f.ReadString("s", "k", ""), "3");
}

TEST_F(ProfileTest, AFileThatCannotBeReadIsNeverReplaced) {
  // Each entry puts something unreadable at path_. Opening a FIFO for reading normally waits for a
  // writer, so that case would hang if it were opened like a plain file. Reading /proc/self/mem
  // from address 0 opens well but fails on the read.
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"a folder", [&] { fs::create_directory(path_); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0); }},
      {"an I/O error", [&] { fs::create_symlink("/proc/self/mem", path_); }},
      {"too large", [&] {
         Put("[s]\nk=1\n");
         // Growing the file to one byte over the limit needs no large write, as the added part
         // reads as zeros.
         fs::resize_file(path_, TProfileFile::kSizeLimit + 1);
       }},
      {"no permission", [&] {
         Put("[s]\nk=1\n");
         fs::permissions(path_, fs::perms::none);
       }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    // The superuser reads whatever the permissions say.
    if (name == "no permission" && ::geteuid() == 0) continue;
    // Clears what the case before left; a symbolic link is removed itself, not its target.
    fs::remove_all(path_);
    make();
    struct stat before {};
    // With lstat the link itself is examined, so replacing it by a plain file would show.
    ASSERT_EQ(::lstat(path_.c_str(), &before), 0);
    TProfileFile f(path_);
    EXPECT_EQ(f.State(), TProfileFile::TState::Unreadable);
    EXPECT_NE(f.Problem().find("設定ファイルを読み込めません。\r" + path_ + "\r"), std::string::npos) << f.Problem();
    EXPECT_EQ(f.ReadString("s", "k", "default"), "default");
    // Writing would start from an empty text and lose the user's settings, so both a single write
    // and a batch must throw.
    EXPECT_THROW(f.WriteString("s", "k", "2"), TFileError);
    TProfileFile::TBatch batch;
    batch.WriteInteger("Size", "MainWidth", 1);
    EXPECT_THROW(f.Write(batch), TFileError);
    struct stat after {};
    ASSERT_EQ(::lstat(path_.c_str(), &after), 0);
    // A new inode would mean the file was replaced; a changed mode, size or time would mean it was
    // altered in place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  }
  fs::remove_all(path_);
}

TEST_F(ProfileTest, CopiesWritingAtOnceLoseNothing) {
  // Four processes write 30 keys each, so 120 writes compete for one file.
  constexpr int kCopies = 4, kKeys = 30;
  Put("[Keep]\nold=1\n");
  // The copies start together once the pipe closes.
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int c = 0; c < kCopies; ++c) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(gate[1]);
      char byte;
      // The read returns 0 only when every write end is closed, which is why each child first
      // closes its own copy.
      while (::read(gate[0], &byte, 1) > 0) {
      }
      // The exit status is the child's only report, since a gtest failure recorded there would not
      // reach the parent. Leaving through _exit also skips TearDown, which would delete the folder
      // the others still use.
      int status = 0;
      try {
        TProfileFile f(path_);
        for (int k = 0; k < kKeys; ++k) {
          // Copies 0 and 2 share one section, 1 and 3 the other, but the key names differ, so a
          // lost key can only come from one write undoing another.
          f.WriteString("Copy" + std::to_string(c % 2), "c" + std::to_string(c) + "k" + std::to_string(k), std::to_string(k));
        }
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
    children.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child ended by a signal fails the test too, not just one that reports an exception.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TProfileFile f(path_);
  EXPECT_EQ(f.ReadString("Keep", "old", ""), "1");
  for (int c = 0; c < kCopies; ++c) {
    for (int k = 0; k < kKeys; ++k) {
      EXPECT_EQ(f.ReadString("Copy" + std::to_string(c % 2), "c" + std::to_string(c) + "k" + std::to_string(k), ""),
                std::to_string(k));
    }
  }
}

// Blanks around the number are allowed and the hex prefix may have either case, but a prefix
// without digits is no number.
TEST(ProfileInteger, Parsing) {
  EXPECT_EQ(ParseProfileInteger("42"), 42);
  EXPECT_EQ(ParseProfileInteger(" 0xff "), 255);
  EXPECT_EQ(ParseProfileInteger("0X10"), 16);
  EXPECT_EQ(ParseProfileInteger("-7"), -7);
  EXPECT_EQ(ParseProfileInteger("0x"), std::nullopt);
  EXPECT_EQ(ParseProfileInteger("1.5"), std::nullopt);
  EXPECT_EQ(ParseProfileInteger(""), std::nullopt);
}

}  // namespace
}  // namespace lumora
