/*
 * Runs the file-saving functions against a real folder and checks what is left on disk: the bytes,
 * the inode, owner and mode, and whether temporary files or journals remain. The fixture builds a
 * fresh folder for each test, and the tests then set up a target, write to it and compare it with
 * its earlier state. Work that needs another user, a resource limit or a kill runs in a child
 * process, whose exit code is the verdict: 0 means passed, and other numbers tell which step went
 * wrong. Checks that need files of other users run only as root. Fault, pause and age settings are
 * changed through safewrite_testing, so a test that sets them in its own process must put them
 * back.
 */
#include "core/document/safewrite.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_process.h"
#include "core/document/marlfileunit.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using testing_support::DropRootToNobody;
using testing_support::kNobody;
using testing_support::RunInChild;
using testing_support::TStoppedChild;

// Owns the folder the tests work in and points LUMORA_USER_DIR into it, so journals kept in the
// user folder also land where TearDown removes them.
class SafeWriteTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart. Ids are reused, so a
    // folder of the same name from an earlier run is cleared first.
    dir_ = fs::temp_directory_path() / ("lumora-sw-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Mode 0755 is set explicitly because the umask could have taken bits away. Children running
    // as nobody must be able to pass through this folder, yet they cannot create files directly in
    // it; tests that need that make a subfolder with mode 0777.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // Journals of files in folders that take no new files go to the user
    // folder: one that the user nobody may write too.
    fs::create_directories(dir_ / "user");
    fs::permissions(dir_ / "user", fs::perms::all);
    ::setenv("LUMORA_USER_DIR", (dir_ / "user").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("LUMORA_USER_DIR");
    // Folders a test made read-only must take changes again to be removed.
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
      // symlink_status looks at the link itself, so a link to a folder is not taken for a folder
      // and nothing outside dir_ has its mode changed.
      if (fs::is_directory(e.symlink_status())) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
    }
    fs::remove_all(dir_);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Write(const std::string& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the path is returned. An existing file is truncated and keeps its inode, mode
    // and links.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    // A file that cannot be opened gives an empty string, the same as an empty file, so
    // comparisons should expect some content when the file must exist.
    ss << in.rdbuf();
    return ss.str();
  }
  static struct stat Stat(const std::string& path) {
    struct stat st {};
    // lstat describes a symbolic link itself, not what it points to. If it fails, the expectation
    // is recorded and the caller goes on with a zeroed struct.
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
  }
  // Temporary files the writer left in a folder (all of its names start so).
  static std::vector<std::string> Leftovers(const fs::path& folder) {
    if (!fs::exists(folder)) return {};
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(folder)) {
      const std::string name = e.path().filename().string();
      // Journal names start with the same prefix, so an empty result also shows that no journal is
      // left in this folder.
      if (name.rfind(".lumora-", 0) == 0) found.push_back(name);
    }
    return found;
  }
  // What a failed write tells, checked in a child: 0 when it failed with a
  // message holding reason, 5 when it reported success.
  static int FailsWith(const std::function<void()>& write, const std::string& reason) {
    // The result is an int so that a child can return it as its exit code. A TFileError with the
    // wrong text gives 4; an exception of another type is not caught here.
    try {
      write();
    } catch (const TFileError& e) {
      const std::string what = e.what();
      // Both parts must be there: the sentence saying that the file could not be saved, and the
      // particular reason. Finding only one of them gives 4.
      return what.find("を保存できませんでした。") != std::string::npos && what.find(reason) != std::string::npos ? 0 : 4;
    }
    return 5;
  }

  fs::path dir_;
};

// Resets the injected write fault however the test ends.
struct TFaultGuard {
  // The fault is set in the calling process, so the write under test must run there too, while the
  // guard is alive. The destructor's SIZE_MAX puts the limit out of reach of any real write.
  TFaultGuard(std::size_t bytes, int error) { safewrite_testing::FailInPlaceWritesAfter(bytes, error); }
  ~TFaultGuard() { safewrite_testing::FailInPlaceWritesAfter(SIZE_MAX, 0); }
};

// The kinds differ in what a save may do to the file. An ordinary one may be replaced by a new
// file, a hard-linked one must keep its inode or the other name would go on showing the old text,
// and in a read-only folder no new file can be created beside the target.
enum class TKind { Ordinary, HardLinked, ReadOnlyFolder };
struct TKindCase {
  TKind kind;
  const char* name;
};
const TKindCase kKinds[] = {
    {TKind::Ordinary, "ordinary"}, {TKind::HardLinked, "hard-linked"}, {TKind::ReadOnlyFolder, "read-only-folder"}};

TEST_F(SafeWriteTest, FullDiskLeavesEveryKindOfTargetAsItWas) {
  // A file-size limit makes the disk "full" at 8 KiB for a child process: a
  // write past it fails with EFBIG, as on a full disk with ENOSPC.
  std::string old;
  while (old.size() < 4000) old += "古い内容の行です。\n";
  // The sizes lie on either side of the 8192-byte limit: old is 143 lines of 28 bytes, 4004 in
  // all, so it fits and could be put back, while the 65536 new bytes cannot fit.
  const std::string content(64 * 1024, 'n');
  for (const auto& k : kKinds) {
    SCOPED_TRACE(k.name);
    const fs::path folder = dir_ / k.name;
    fs::create_directories(folder);
    const std::string target = Write((folder / "doc.txt").string(), old);
    const std::string other = (folder / "other.txt").string();
    if (k.kind == TKind::HardLinked) fs::create_hard_link(target, other);
    if (k.kind == TKind::ReadOnlyFolder) {
      // The child gives up root for this kind, so nobody must own the file to be allowed to write
      // it. Without root the test's own user already owns it.
      if (::geteuid() == 0) {
        ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
      }
      ::chmod(folder.c_str(), 0555);
    }
    const struct stat before = Stat(target);
    const bool asNobody = k.kind == TKind::ReadOnlyFolder;

    // SIGXFSZ has to be ignored before the limit is reached, since by default it kills the process
    // and no EFBIG would come back. The limit stays with the child, so the parent can still write
    // freely.
    const int full = RunInChild([&] {
      if (asNobody && !DropRootToNobody()) return 2;
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{8192, 8192};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
      return FailsWith([&] { WriteWholeFile(target, content); }, SystemErrorText(EFBIG));
    });
    EXPECT_EQ(full, 0);
    EXPECT_EQ(Read(target), old);
    // This holds for the ordinary kind too: a save that fails must not have put a new file in the
    // target's place.
    EXPECT_EQ(Stat(target).st_ino, before.st_ino);
    if (k.kind == TKind::HardLinked) {
      EXPECT_EQ(Read(other), old);
      EXPECT_EQ(Stat(target).st_nlink, 2u);
    }
    EXPECT_TRUE(Leftovers(folder).empty());

    // With room, the same save goes through; linked and locked-in files stay the same file.
    const int saved = RunInChild([&] {
      if (asNobody && !DropRootToNobody()) return 2;
      WriteWholeFile(target, content);
      return 0;
    });
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(Read(target), content);
    // An ordinary file is left out because a successful save may give it a new inode.
    if (k.kind != TKind::Ordinary) {
      EXPECT_EQ(Stat(target).st_ino, before.st_ino);
    }
    if (k.kind == TKind::HardLinked) {
      EXPECT_EQ(Read(other), content);
    }
    EXPECT_TRUE(Leftovers(folder).empty());
  }
}

TEST_F(SafeWriteTest, AnInPlaceWriteThatFailsHalfwayPutsTheOldBytesBack) {
  // The room is reserved first, so only a failing disk gets this far: the
  // fault is injected after 1500 bytes have gone out.
  std::string old;
  while (old.size() < 5000) old += "元の内容。";
  const std::string target = Write(Path("doc.txt"), old);
  // The second name makes the save write in place; an ordinary target would not have to take that
  // path.
  fs::create_hard_link(target, Path("other.txt"));
  // The old text is 334 times 15 bytes, 5010 in all, so 10000 grows the file and 2000 shrinks it.
  // Both are above 1500, so the fault strikes partway and restoring has to bring back the length
  // as well as the bytes.
  for (std::size_t size : {10000u, 2000u}) {  // growing and shrinking the file
    SCOPED_TRACE(size);
    {
      // The inner block ends the fault before the file is checked, and each size starts with a new
      // count of 1500 bytes.
      TFaultGuard fault(1500, ENOSPC);
      EXPECT_EQ(FailsWith([&] { WriteWholeFile(target, std::string(size, 'n')); }, SystemErrorText(ENOSPC)), 0);
    }
    EXPECT_EQ(Read(target), old);
    EXPECT_EQ(Read(Path("other.txt")), old);
  }
  EXPECT_TRUE(Leftovers(dir_).empty());
}

TEST_F(SafeWriteTest, SpecialFilesAreRefusedAndLeftAsTheyAre) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // addr was zeroed, so copying at most one byte less than the array keeps the path terminated.
  std::strncpy(addr.sun_path, Path("sock").c_str(), sizeof addr.sun_path - 1);
  // Binding is what creates the socket file in the folder.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  fs::create_symlink("/dev/null", Path("null-link"));
  fs::create_directory(Path("folder"));

  struct Case {
    const char* what;
    // The path is made by a function because /proc/self names the process that looks it up. The
    // pipe must therefore be opened in the child that does the write, and it stays open there
    // until the child ends.
    std::function<std::string()> path;  // run in the child
    std::string reason;
  } cases[] = {
      {"FIFO", [&] { return Path("fifo"); }, kNotRegularFileText},
      {"socket", [&] { return Path("sock"); }, kNotRegularFileText},
      {"link to a device", [&] { return Path("null-link"); }, kNotRegularFileText},
      {"/proc link to a pipe",
       [] {
         int fds[2];
         if (::pipe(fds) != 0) return std::string("/proc/none");
         return "/proc/self/fd/" + std::to_string(fds[1]);
       },
       kNotRegularFileText},
      {"folder", [&] { return Path("folder"); }, SystemErrorText(EISDIR)},
  };
  for (const auto& c : cases) {
    // In a child that cannot write /dev, and that an open FIFO cannot keep waiting.
    const int rc = RunInChild(
        [&] {
          if (!DropRootToNobody()) return 2;
          const std::string path = c.path();
          return FailsWith([&] { WriteWholeFile(path, "text"); }, c.reason);
        },
        10);
    EXPECT_EQ(rc, 0) << c.what;
  }
  // Checking the types afterwards shows that no regular file was renamed over the special ones,
  // which a writer that looked only at the folder's permissions could have done.
  EXPECT_TRUE(S_ISFIFO(Stat(Path("fifo")).st_mode));
  EXPECT_TRUE(S_ISSOCK(Stat(Path("sock")).st_mode));
  EXPECT_TRUE(S_ISCHR(Stat("/dev/null").st_mode));
  EXPECT_TRUE(fs::is_symlink(Path("null-link")));
  EXPECT_TRUE(Leftovers(dir_).empty());
  ::close(sock);
}

TEST_F(SafeWriteTest, SymbolicLinksAreWrittenThrough) {
  fs::create_directory(Path("real"));
  fs::create_symlink("real/new.txt", Path("dangling"));  // relative, and its target does not exist yet
  // Saving through this name takes two steps, chain to dangling and then to real/new.txt. The
  // relative target counts from the link's folder, not from the working directory.
  fs::create_symlink("dangling", Path("chain"));
  WriteWholeFile(Path("chain"), "作った");
  EXPECT_TRUE(fs::is_symlink(Path("dangling")));
  EXPECT_TRUE(fs::is_symlink(Path("chain")));
  EXPECT_EQ(Read(Path("real/new.txt")), "作った");
  WriteWholeFile(Path("dangling"), "二度目");
  EXPECT_EQ(Read(Path("real/new.txt")), "二度目");
  // The folder checked is that of the final target, not that of the links, because a temporary
  // file meant for renaming belongs beside the file it replaces.
  EXPECT_TRUE(Leftovers(dir_ / "real").empty());

  // The two links point at each other, so following them never ends at a file and the save must
  // give up with ELOOP.
  fs::create_symlink("loop-b", Path("loop-a"));
  fs::create_symlink("loop-a", Path("loop-b"));
  EXPECT_EQ(FailsWith([&] { WriteWholeFile(Path("loop-a"), "x"); }, SystemErrorText(ELOOP)), 0);
}

TEST_F(SafeWriteTest, NamesUpToTheSystemLimitAreSaved) {
  std::string japanese;
  while (japanese.size() + 3 <= NAME_MAX) japanese += "長";  // 85 characters, 255 bytes
  // NAME_MAX counts bytes, not characters. Names this long leave no room for a suffix, so a
  // temporary name formed by adding to the target's name would be refused by the system.
  for (const std::string& name : {std::string(NAME_MAX, 'a'), japanese}) {
    SCOPED_TRACE(name.size());
    WriteWholeFile(Path(name), "first");   // a new file
    WriteWholeFile(Path(name), "second");  // replacing it
    EXPECT_EQ(Read(Path(name)), "second");
  }
  EXPECT_TRUE(Leftovers(dir_).empty());
}

TEST_F(SafeWriteTest, ModeOwnerAndExtendedAttributesSurvive) {
  const std::string target = Write(Path("tool.sh"), "#!/bin/sh\n");
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(target.c_str(), 4321, 4321), 0);
  }
  // Set-user-ID survives only when the mode is set after the owner.
  ASSERT_EQ(::chmod(target.c_str(), 04754), 0);
  const std::string note = "メモ";
  // Not every file system takes user attributes. Where setting one fails, the check further down
  // is left out and the rest of the test still counts.
  const bool xattrs = ::setxattr(target.c_str(), "user.lumora.note", note.data(), note.size(), 0) == 0;

  WriteWholeFile(target, "#!/bin/sh\necho new\n");
  const struct stat st = Stat(target);
  // The mask 07777 takes in the set-user-ID bit, which 0777 would hide.
  EXPECT_EQ(st.st_mode & 07777, 04754u);
  if (root) {
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4321u);
  }
  if (xattrs) {
    char value[64] = {};
    const ssize_t n = ::getxattr(target.c_str(), "user.lumora.note", value, sizeof value);
    EXPECT_EQ(std::string(value, n > 0 ? static_cast<std::size_t>(n) : 0), note);
  }

  // A new file gets the mode the umask allows, not mkstemp's 0600.
  const mode_t mask = ::umask(027);
  WriteWholeFile(Path("new.txt"), "x");
  ::umask(mask);
  // 0666 without the bits of umask 027 is 0640. The umask belongs to the whole process, so the old
  // one is restored before this check.
  EXPECT_EQ(Stat(Path("new.txt")).st_mode & 0777, 0640u);
}

TEST_F(SafeWriteTest, AnotherUsersFileKeepsItsOwnerWhenWeMayWriteIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  const fs::path folder = dir_ / "shared";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 0777);
  // The folder is open to everyone, so nobody could replace this file, but the replacement would
  // then belong to nobody. Mode 0666 lets it be written in place instead, and the unchanged inode
  // and owner show that this is what happened.
  const std::string target = Write((folder / "doc.txt").string(), "old");
  ASSERT_EQ(::chown(target.c_str(), 4321, 4321), 0);
  ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
  const ino_t ino = Stat(target).st_ino;
  const int rc = RunInChild([&] {
    if (!DropRootToNobody()) return 2;
    WriteWholeFile(target, "new");
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Stat(target).st_uid, 4321u);
  EXPECT_EQ(Stat(target).st_ino, ino);
  EXPECT_TRUE(Leftovers(folder).empty());
}

TEST_F(SafeWriteTest, WriteThroughGivesAFreshNameAndSharesTheRenamePath) {
  const auto writer = [](const std::string& content) {
    // The content is captured by copy because the returned function outlives the call that made
    // it.
    return [content](const std::string& name) { std::ofstream(name, std::ios::binary) << content; };
  };
  // An ordinary target: the library gets an empty private file beside it.
  const std::string target = Write(Path("book.xlsx"), "old");
  std::string seen;
  // The callback runs while the temporary file exists, so its size and mode are checked before the
  // writer fills it. Afterwards the name is gone, and only the copy in seen is left to compare.
  WriteFileThrough(target, [&](const std::string& name) {
    const struct stat st = Stat(name);
    seen = name;
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    writer("new")(name);
  });
  // Being in the same folder keeps the file on the same file system as the target, which rename
  // requires.
  EXPECT_EQ(fs::path(seen).parent_path(), dir_);
  EXPECT_EQ(Read(target), "new");

  // A failing writer leaves the old file and no temporary file.
  EXPECT_THROW(WriteFileThrough(target, [](const std::string&) { throw TFileError("失敗", EIO); }), TFileError);
  EXPECT_EQ(Read(target), "new");

  // Hard links stay one file.
  fs::create_hard_link(target, Path("link.xlsx"));
  WriteFileThrough(target, writer("linked"));
  EXPECT_EQ(Read(Path("link.xlsx")), "linked");
  EXPECT_TRUE(Leftovers(dir_).empty());

  // A read-only folder: written in place, from a private file elsewhere.
  const fs::path folder = dir_ / "locked";
  fs::create_directory(folder);
  const fs::path tmp = dir_ / "tmp";
  fs::create_directory(tmp);
  ::chmod(tmp.c_str(), 0777);
  const std::string locked = Write((folder / "book.xlsx").string(), "old");
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(locked.c_str(), kNobody, kNobody), 0);
  }
  ::chmod(folder.c_str(), 0555);
  // TMPDIR is set only in the child. The locked folder cannot hold the private file, so it goes to
  // tmp, which is open to nobody and must be empty again afterwards.
  const int rc = RunInChild([&] {
    if (!DropRootToNobody()) return 2;
    ::setenv("TMPDIR", tmp.c_str(), 1);
    WriteFileThrough(locked, writer("in place"));
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Read(locked), "in place");
  EXPECT_TRUE(Leftovers(tmp).empty());
}

TEST_F(SafeWriteTest, AFileThatMayNotBeWrittenIsRefusedAndNeverReplaced) {
  const bool root = ::geteuid() == 0;
  // Each folder has mode 0777, so a rename over the file would succeed; the refusal has to come
  // from looking at the file itself. When the first case runs as root the kernel would even allow
  // the write, yet the missing write bit must still stop it.
  struct Case {
    const char* what;
    mode_t mode;
    uid_t owner;       // of the file; the folder lets everyone write
    bool asNobody;     // the writer
    bool needsRoot;
  } cases[] = {
      {"no write bit, our own file", 0444, ::geteuid(), false, false},
      {"no write bit, written by its owner nobody", 0444, kNobody, true, true},
      {"root's file in a folder that nobody may write", 0644, 0, true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !root) continue;
    const fs::path folder = dir_ / ("case" + std::to_string(n++));
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0777);
    const std::string target = Write((folder / "doc.txt").string(), "元の内容");
    ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
    if (root) {
      ASSERT_EQ(::chown(target.c_str(), c.owner, c.owner), 0);
    }
    const struct stat before = Stat(target);
    // The first pass uses WriteWholeFile and the second WriteFileThrough, on the same file, so
    // both must refuse it for the same reason.
    for (int through = 0; through < 2; ++through) {
      const int rc = RunInChild([&] {
        if (c.asNobody && !DropRootToNobody()) return 2;
        if (through) {
          return FailsWith([&] { WriteFileThrough(target, [](const std::string& tmp) { std::ofstream(tmp) << "新"; }); },
                           kReadOnlyFileText);
        }
        return FailsWith([&] { WriteWholeFile(target, "新しい内容"); }, kReadOnlyFileText);
      });
      EXPECT_EQ(rc, 0);
    }
    const struct stat after = Stat(target);
    EXPECT_EQ(Read(target), "元の内容");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_TRUE(Leftovers(folder).empty());
  }
}

TEST_F(SafeWriteTest, ACrashInTheMiddleOfAnInPlaceWriteIsUndoneFromItsJournal) {
  std::string old;
  while (old.size() < 20000) old += "保存する前の行です。\n";
  const std::string fresh(30000, 'N');
  struct Case {
    TKind kind;
    std::size_t stopAt;  // bytes written when the writer is killed
  } cases[] = {{TKind::HardLinked, 3000}, {TKind::HardLinked, 0}, {TKind::ReadOnlyFolder, 3000}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " killed after " + std::to_string(c.stopAt));
    const bool locked = c.kind == TKind::ReadOnlyFolder;
    if (locked && ::geteuid() != 0) continue;  // a file of nobody's in a folder nobody may not change
    const fs::path folder = dir_ / ("crash" + std::to_string(n++));
    fs::create_directory(folder);
    const std::string target = Write((folder / "doc.txt").string(), old);
    const std::string other = (folder / "link.txt").string();
    if (!locked) fs::create_hard_link(target, other);
    const std::string second = Write((folder / "second.txt").string(), "another document");
    if (locked) {
      ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
      ASSERT_EQ(::chown(second.c_str(), kNobody, kNobody), 0);
      ::chmod(folder.c_str(), 0555);
    }
    // A journal normally lies beside its target. The locked folder takes no new file, so there it
    // is looked for in the user folder set up by the fixture.
    const fs::path journals = locked ? dir_ / "user" / "journal" : folder;
    const auto journalsLeft = [&] {
      int count = 0;
      if (!fs::exists(journals)) return 0;
      for (const auto& e : fs::directory_iterator(journals)) {
        count += e.path().filename().string().rfind(".lumora-journal-", 0) == 0;
      }
      return count;
    };

    TStoppedChild child;
    ASSERT_TRUE(child.Start([&] {
      if (locked && !DropRootToNobody()) return;
      // The child halts itself inside the write, so the kill below comes at a known byte and not
      // at a matter of timing.
      safewrite_testing::RunWhenInPlaceWriteReaches(c.stopAt, [&] { child.Stop(); });
      WriteWholeFile(target, fresh);
    }));
    ASSERT_TRUE(child.Kill());
    // The kill left the file as the crash made it, and the journal beside.
    const std::string torn = Read(target);
    EXPECT_TRUE(torn.compare(0, c.stopAt, fresh, 0, c.stopAt) == 0);
    // With a stop at 3000, bytes 0 to 2999 are new and 3000 to 20025 still old. What follows the
    // old length is not compared, because the file may already have been made longer for the 30000
    // new bytes.
    EXPECT_TRUE(torn.compare(c.stopAt, old.size() - c.stopAt, old, c.stopAt) == 0);
    EXPECT_EQ(journalsLeft(), 1);

    // The next open of the file (hard link, opened by its other name), or the
    // next save of another document into its folder (read-only folder), finds
    // the journal, puts the old bytes back and says so.
    const int rc = RunInChild([&] {
      if (locked && !DropRootToNobody()) return 2;
      TMarlFileUnit unit;
      std::string text;
      // The two branches set off recovery differently: by saving a neighbour that was not damaged,
      // or by loading the damaged file under its second name. Codes 6 and 7 mean that this step
      // itself failed.
      if (locked) {
        if (unit.SaveFile(second, "saved after the crash", TLineEndKind::Lf, TCodeKind::Utf) != TSaveResult::Saved) {
          return 6;
        }
      } else if (!unit.LoadFile(other, text)) {
        return 7;
      }
      const std::vector<std::string> told = unit.TakeRecovered();
      if (c.stopAt == 0) return told.empty() ? 0 : 3;  // nothing had changed: nothing to tell
      // Exactly one message is expected. It gives the name the file was reached by: the second
      // name when that was opened, and the target's own when a neighbour was saved.
      if (told.size() != 1 || told[0] != "\"" + (locked ? target : other) + "\"\r" + "は前回の保存が途中で止まっていたため、保存する前の内容に戻しました。") {
        return 4;
      }
      // The loaded text must already be the old one, so the bytes have to be restored before they
      // are read, not after.
      return locked || text.rfind("保存する前の行です。", 0) == 0 ? 0 : 5;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(Read(target) == old);
    if (!locked) {
      EXPECT_TRUE(Read(other) == old);
    }
    EXPECT_EQ(journalsLeft(), 0);
    EXPECT_TRUE(Leftovers(folder).empty());

    // And a save that is not interrupted leaves no journal behind.
    const int saved = RunInChild([&] {
      if (locked && !DropRootToNobody()) return 2;
      WriteWholeFile(target, fresh);
      return 0;
    });
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(Read(target) == fresh);
    EXPECT_EQ(journalsLeft(), 0);
  }
}

TEST_F(SafeWriteTest, TemporariesACrashLeftAreRemovedByTheNextSaveIntoTheirFolder) {
  struct TAgeGuard {
    // The age applies to the whole process, so it is set back to 10 even when an ASSERT leaves the
    // test early.
    ~TAgeGuard() { safewrite_testing::SetStaleTemporaryAge(10); }
  } age;
  TStoppedChild child;
  ASSERT_TRUE(child.Start([&] {
    // The child stops after handing over its bytes but before the callback returns, so the save is
    // never completed: a temporary file exists and big.txt does not.
    WriteFileWith(Path("big.txt"), [&](const TChunkSink& sink) {
      sink(std::string(100000, 'x'));
      child.Stop();
      return true;
    });
  }));
  ASSERT_EQ(Leftovers(dir_).size(), 1u);
  // A running writer's file stays, however old.
  safewrite_testing::SetStaleTemporaryAge(0);
  WriteWholeFile(Path("other.txt"), "1");
  EXPECT_EQ(Leftovers(dir_).size(), 1u);
  ASSERT_TRUE(child.Kill());
  // A young one may still be starting up.
  safewrite_testing::SetStaleTemporaryAge(3600);
  WriteWholeFile(Path("other.txt"), "2");
  EXPECT_EQ(Leftovers(dir_).size(), 1u);
  // Another user's is not ours to remove.
  const std::string stranger = Write(Path(".lumora-Abc123"), "not ours");
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(stranger.c_str(), 4321, 4321), 0);
  }
  safewrite_testing::SetStaleTemporaryAge(0);
  WriteWholeFile(Path("other.txt"), "3");
  const std::vector<std::string> left = Leftovers(dir_);
  if (root) {
    EXPECT_EQ(left, std::vector<std::string>{".lumora-Abc123"});
  } else {
    EXPECT_TRUE(left.empty());
  }
  EXPECT_FALSE(fs::exists(Path("big.txt")));
  EXPECT_EQ(Read(Path("other.txt")), "3");
}

TEST_F(SafeWriteTest, BackupsKeepTheOriginalsModeAndOwnerAndDotfilesTheirName) {
  // Only the last extension is replaced, so a.tar.gz becomes a.tar.BAK. A dot that begins the file
  // name does not start an extension, and dots in folder names, as in /x.y/notes, do not count.
  const struct {
    const char* path;
    const char* backup;
  } names[] = {
      {"/d/report.txt", "/d/report.BAK"}, {"/d/report.csv", "/d/report.BAK"},  {"/d/a.tar.gz", "/d/a.tar.BAK"},
      {"/d/README", "/d/README.BAK"},     {"/d/.bashrc", "/d/.bashrc.BAK"},    {"/d/.profile", "/d/.profile.BAK"},
      {"/d/.my.cnf", "/d/.my.BAK"},       {"/x.y/notes", "/x.y/notes.BAK"},    {".vimrc", ".vimrc.BAK"},
  };
  for (const auto& n : names) EXPECT_EQ(BackupPathFor(n.path), n.backup) << n.path;

  const bool root = ::geteuid() == 0;
  const std::string bashrc = Write(Path(".bashrc"), "export A=1\n");
  const std::string profile = Write(Path(".profile"), "export B=2\n");
  ::chmod(bashrc.c_str(), 0600);
  ::chmod(profile.c_str(), 0640);
  if (root) {
    // Owner and group get different numbers so that a mix-up between the two would show.
    ASSERT_EQ(::chown(bashrc.c_str(), 4321, 4322), 0);
  }
  // An older backup of the default mode is overwritten and tightened.
  Write(Path(".bashrc.BAK"), "old backup");
  ::chmod(Path(".bashrc.BAK").c_str(), 0644);
  for (const std::string& file : {bashrc, profile}) WriteBackupCopy(file, BackupPathFor(file));
  EXPECT_EQ(Read(Path(".bashrc.BAK")), "export A=1\n");
  EXPECT_EQ(Read(Path(".profile.BAK")), "export B=2\n");
  EXPECT_EQ(Stat(Path(".bashrc.BAK")).st_mode & 07777, 0600u);
  EXPECT_EQ(Stat(Path(".profile.BAK")).st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(Stat(Path(".bashrc.BAK")).st_uid, 4321u);
    EXPECT_EQ(Stat(Path(".bashrc.BAK")).st_gid, 4322u);
  }
  // This is the name .bashrc and .profile would both get if the whole name were taken for an
  // extension, and one backup would then overwrite the other.
  EXPECT_FALSE(fs::exists(Path(".BAK")));
  EXPECT_TRUE(Leftovers(dir_).empty());

  // A group we cannot give the backup takes the group's permissions with it.
  if (root) {
    const fs::path shared = dir_ / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 0777);
    const std::string doc = Write((shared / "doc.txt").string(), "group text");
    ASSERT_EQ(::chown(doc.c_str(), kNobody, 4322), 0);
    ::chmod(doc.c_str(), 0664);
    const int rc = RunInChild([&] {
      if (!DropRootToNobody()) return 2;
      WriteBackupCopy(doc, BackupPathFor(doc));
      return 0;
    });
    EXPECT_EQ(rc, 0);
    const struct stat st = Stat((shared / "doc.BAK").string());
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_NE(st.st_gid, 4322u);
    // The original's 0664 loses its group digit and becomes 0604. Keeping the 6 would give another
    // group the access meant for group 4322; the owner's and others' bits carry over unchanged.
    EXPECT_EQ(st.st_mode & 07777, 0604u);
  }
}

TEST_F(SafeWriteTest, LinksInAStickySharedFolderAreFollowedOnlyAsTheKernelWould) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's link";
  const fs::path shared = dir_ / "tmp";
  fs::create_directory(shared);
  ::chmod(shared.c_str(), 01777);
  const std::string victim = Write(Path("victim.txt"), "root's own");
  const std::string planted = (shared / "planted").string();
  fs::create_symlink(victim, planted);
  // lchown changes the owner of the link itself; chown would follow it and give away victim.txt.
  ASSERT_EQ(::lchown(planted.c_str(), 4321, 4321), 0);
  EXPECT_EQ(FailsWith([&] { WriteWholeFile(planted, "planted text"); }, kProtectedLinkText), 0);
  EXPECT_EQ(Read(victim), "root's own");
  EXPECT_TRUE(fs::is_symlink(planted));

  // The folder's owner's link, and the writer's own, are followed.
  const std::string own = (shared / "own").string();
  // Root made this link and owns the folder, and root is also the writer, so both grounds for
  // following it apply.
  fs::create_symlink(victim, own);
  WriteWholeFile(own, "through root's link");
  EXPECT_EQ(Read(victim), "through root's link");
  const std::string theirs = Write(Path("theirs.txt"), "nobody's");
  ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNobody), 0);
  const std::string mine = (shared / "mine").string();
  fs::create_symlink(theirs, mine);
  // Here the link's owner is the writer but not the folder's owner, so being the writer's own link
  // must be enough. The file it leads to belongs to nobody as well, so the write itself is
  // permitted.
  ASSERT_EQ(::lchown(mine.c_str(), kNobody, kNobody), 0);
  const int rc = RunInChild([&] {
    if (!DropRootToNobody()) return 2;
    WriteWholeFile(mine, "through nobody's link");
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Read(theirs), "through nobody's link");
  // Not sticky: links are followed whoever owns them.
  ::chmod(shared.c_str(), 0777);
  // It is the same link that was refused above; only the folder's sticky bit has changed.
  WriteWholeFile(planted, "no longer protected");
  EXPECT_EQ(Read(victim), "no longer protected");
}

}  // namespace
}  // namespace lumora
