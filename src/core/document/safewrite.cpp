#include "core/document/safewrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <new>
#include <vector>

#include "core/document/fileio.h"
#include "core/shell/marlini.h"

namespace lumora {

std::string SystemErrorText(int error) {
  switch (error) {
    case ENOENT: return "ファイルが見つかりません。";
    case EACCES:
    case EPERM: return "アクセスが拒否されました。";
    case EISDIR: return "フォルダーです。";
    case ENOSPC: return "ディスクの空き領域が足りません。";
    case EDQUOT: return "ディスクの使用量の上限を超えました。";
    case EFBIG: return "ファイルが大きすぎます。";
    case EROFS: return "読み取り専用のファイルシステムです。";
    case ENAMETOOLONG: return "ファイル名が長すぎます。";
    case ENOTDIR: return "パスの途中がフォルダーではありません。";
    case ELOOP: return "シンボリックリンクが多すぎるか、循環しています。";
    case EIO: return "読み書きのエラーが起きました。";
    case ENOMEM: return "メモリが足りません。";
    case EMFILE:
    case ENFILE: return "開いているファイルが多すぎます。";
    default: return "エラー " + std::to_string(error) + "（" + std::strerror(error) + "）";
  }
}

namespace {

using fileio::TFd;
using fileio::WriteAllAt;

std::atomic<std::size_t> gFaultAfter{SIZE_MAX};
std::atomic<int> gFaultError{0};
std::atomic<int> gStaleAge{10};

constexpr std::string_view kTempPrefix = ".lumora-";
constexpr std::string_view kJournalPrefix = ".lumora-journal-";
constexpr std::string_view kJournalMagic = "LUMORA-JOURNAL 1\n";
constexpr std::size_t kCopyChunk = 1u << 20;
// Every this much written is sent to the disk at once.
constexpr std::size_t kEarlyWriteback = 512u << 10;

[[noreturn]] void SaveFailed(const std::string& path, int error, const char* reason = nullptr) {
  throw TFileError(path + "\r" + "を保存できませんでした。" + (reason ? std::string(reason) : SystemErrorText(error)),
                   error);
}
[[noreturn]] void SaveFailed(const std::string& path, int error, const std::string& reason) {
  SaveFailed(path, error, reason.c_str());
}

bool IsTransientRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Files of /proc and /sys stand for the system, not for text; a folder there
// never takes a new file either.
bool InSystemFileSystem(const std::string& folder) {
  struct statfs fs {};
  if (::statfs(folder.c_str(), &fs) != 0) return false;
  return fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC;
}

// The kernel's protected_symlinks rule: in a sticky folder that everyone may
// write, a link is followed only when it belongs to the folder's owner or to
// whoever follows it. Otherwise anyone could plant a link in /tmp that makes
// another user's save write a file of the planter's choosing.
bool MayFollowLink(const std::string& link, const struct stat& st) {
  struct stat folder {};
  if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || st.st_uid == folder.st_uid || st.st_uid == ::geteuid();
}

struct TTarget {
  std::string path;  // the file itself, symbolic links followed
  bool exists = false;
  struct stat st {};
};

// Where a copy takes its owner, mode and attributes from (a backup: its original).
struct TLike {
  std::string path;
  struct stat st {};
};

TTarget ResolveTarget(const std::string& path) {
  TTarget t;
  t.path = path;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(t.path.c_str(), &st) != 0) {
      if (errno != ENOENT) SaveFailed(path, errno);
      if (InSystemFileSystem(FolderOf(t.path))) SaveFailed(path, EINVAL, kNotRegularFileText);
      return t;  // a new file (a dangling link's target, or the path itself)
    }
    if (S_ISLNK(st.st_mode)) {
      if (hops >= 40) SaveFailed(path, ELOOP);
      // Links of /proc (/proc/self/fd/N and the like) lead to pipes and
      // terminals as often as to files.
      if (InSystemFileSystem(FolderOf(t.path))) SaveFailed(path, EINVAL, kNotRegularFileText);
      if (!MayFollowLink(t.path, st)) SaveFailed(path, EACCES, kProtectedLinkText);
      std::vector<char> buf(static_cast<std::size_t>(PATH_MAX) + 1);
      const ssize_t n = ::readlink(t.path.c_str(), buf.data(), buf.size());
      if (n <= 0) SaveFailed(path, n < 0 ? errno : ENOENT);
      if (static_cast<std::size_t>(n) >= buf.size()) SaveFailed(path, ENAMETOOLONG);
      const std::string link(buf.data(), static_cast<std::size_t>(n));
      t.path = link.front() == '/' ? link : FolderOf(t.path) + "/" + link;
      continue;
    }
    if (S_ISDIR(st.st_mode)) SaveFailed(path, EISDIR);
    if (!S_ISREG(st.st_mode) || InSystemFileSystem(FolderOf(t.path))) SaveFailed(path, EINVAL, kNotRegularFileText);
    t.exists = true;
    t.st = st;
    return t;
  }
}

// A fresh file in folder with a short name, so that any name the folder can
// hold can be saved.
// Locked while it is in use, so that a later save can tell it from one a crash
// left behind.
int MakeTemp(const std::string& folder, std::string& temp) {
  temp = (folder == "/" ? std::string() : folder) + "/" + std::string(kTempPrefix) + "XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
  return fd;
}

// A temporary file that is removed unless it was renamed into place.
struct TTempFile {
  TFd fd;
  std::string path;
  TTempFile(int f, std::string p) : fd(f), path(std::move(p)) {}
  ~TTempFile() {
    if (!path.empty()) ::unlink(path.c_str());
  }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;
};

bool IsTempName(std::string_view name) {
  if (name.size() != kTempPrefix.size() + 6 || name.substr(0, kTempPrefix.size()) != kTempPrefix) return false;
  for (char c : name.substr(kTempPrefix.size())) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Names in folder, read once.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
  ::closedir(dir);
  return names;
}

// One of our temporary files that no running writer holds and that has not
// changed for a while: what a crash in the middle of a save left behind.
void RemoveIfStale(const std::string& path, std::time_t now) {
  TFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return;
  const int age = gStaleAge.load();
  if (age > 0 && now - st.st_mtime < age) return;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
  struct stat again {};
  if (::lstat(path.c_str(), &again) == 0 && again.st_ino == st.st_ino && again.st_dev == st.st_dev) {
    ::unlink(path.c_str());
  }
}

// The process's umask, read without changing it (other threads may create files).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

void CopyExtendedAttributes(const std::string& from, int to) {
  ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
  if (size <= 0) return;
  std::vector<char> names(static_cast<std::size_t>(size));
  size = ::listxattr(from.c_str(), names.data(), names.size());
  if (size <= 0) return;
  std::vector<char> value;
  for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
    const ssize_t n = ::getxattr(from.c_str(), name, nullptr, 0);
    if (n < 0) continue;
    value.resize(static_cast<std::size_t>(n));
    const ssize_t got = ::getxattr(from.c_str(), name, value.data(), value.size());
    if (got < 0) continue;
    // Attributes this process may not set (trusted.*, another's security label)
    // stay behind; the content matters more than they do.
    ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0);
  }
}

// Gives fd the owner, attributes and mode of from. False when the owner or
// the group could not be kept; then the group's permissions are dropped, since
// a group of ours would gain what the original's group had.
bool CopyMetadata(int fd, const std::string& fromPath, const struct stat& from) {
  struct stat mine {};
  if (::fstat(fd, &mine) != 0) mine.st_uid = ::geteuid(), mine.st_gid = ::getegid();
  if (mine.st_uid != from.st_uid || mine.st_gid != from.st_gid) {
    if (::fchown(fd, from.st_uid, from.st_gid) != 0) {
      // At least the group, when the user belongs to it.
      if (::fchown(fd, static_cast<uid_t>(-1), from.st_gid) != 0) { /* keep ours */ }
    }
    ::fstat(fd, &mine);
  }
  const bool groupKept = mine.st_gid == from.st_gid;
  CopyExtendedAttributes(fromPath, fd);
  // The mode last: changing the owner clears set-user-ID and set-group-ID.
  ::fchmod(fd, from.st_mode & (groupKept ? 07777 : 07707));
  return groupKept && mine.st_uid == from.st_uid;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // The rename has happened; a folder that cannot be synced changes nothing.
  ::fsync(fd);
  ::close(fd);
}

// Runs the hook that tests use to stop a writer halfway, once.
std::function<void()> gInPlaceHook;
std::atomic<std::size_t> gHookAfter{SIZE_MAX};

// Writes through the fault that tests inject, else straight on.
bool WriteInPlaceAt(int fd, std::string_view bytes, off_t at) {
  const std::size_t hookAt = gHookAfter.load();
  if (hookAt != SIZE_MAX && static_cast<std::size_t>(at) + bytes.size() > hookAt && gInPlaceHook) {
    const std::size_t room = hookAt > static_cast<std::size_t>(at) ? hookAt - static_cast<std::size_t>(at) : 0;
    if (!WriteAllAt(fd, bytes.substr(0, room), at)) return false;
    gInPlaceHook();
    return WriteAllAt(fd, bytes.substr(room), at + static_cast<off_t>(room));
  }
  const std::size_t limit = gFaultAfter.load();
  if (limit != SIZE_MAX && static_cast<std::size_t>(at) + bytes.size() > limit) {
    const std::size_t room = limit > static_cast<std::size_t>(at) ? limit - static_cast<std::size_t>(at) : 0;
    if (!WriteAllAt(fd, bytes.substr(0, room), at)) return false;
    errno = gFaultError.load();
    return false;
  }
  return WriteAllAt(fd, bytes, at);
}

// ---- the journal of an in-place write ----
//
// "LUMORA-JOURNAL 1\n", one line of seven fixed-width numbers (device, inode,
// old size, old hash, new size, new hash, length of the name), the name of the
// file (beside the journal: its name in that folder; in the user folder: its
// absolute path) and "\n", then the old bytes. A journal exists under its own
// name only once it is complete and synced.

struct THash {
  std::uint64_t value = 14695981039346656037ull;  // FNV-1a
  void Add(std::string_view bytes) {
    for (unsigned char c : bytes) {
      value ^= c;
      value *= 1099511628211ull;
    }
  }
};

struct TJournal {
  unsigned long long dev = 0, ino = 0, oldSize = 0, oldHash = 0, newSize = 0, newHash = 0;
  std::string target;
  off_t dataAt = 0;
};

std::string JournalHeader(const TJournal& j) {
  char line[200];
  std::snprintf(line, sizeof line, "%020llu %020llu %020llu %020llu %020llu %020llu %020zu\n", j.dev, j.ino,
                j.oldSize, j.oldHash, j.newSize, j.newHash, j.target.size());
  return std::string(kJournalMagic) + line + j.target + "\n";
}

bool ReadJournal(int fd, TJournal& j) {
  std::string head(kJournalMagic.size() + 7 * 21 + PATH_MAX + 2, '\0');
  ssize_t got = 0;
  do got = ::pread(fd, head.data(), head.size(), 0);
  while (got < 0 && errno == EINTR);
  if (got <= 0) return false;
  head.resize(static_cast<std::size_t>(got));
  if (head.compare(0, kJournalMagic.size(), kJournalMagic) != 0) return false;
  const std::size_t eol = head.find('\n', kJournalMagic.size());
  if (eol == std::string::npos) return false;
  std::size_t length = 0;
  const std::string numbers = head.substr(kJournalMagic.size(), eol - kJournalMagic.size());
  if (std::sscanf(numbers.c_str(), "%llu %llu %llu %llu %llu %llu %zu", &j.dev, &j.ino, &j.oldSize, &j.oldHash,
                  &j.newSize, &j.newHash, &length) != 7 ||
      length > PATH_MAX || eol + 1 + length >= head.size() || head[eol + 1 + length] != '\n') {
    return false;
  }
  j.target = head.substr(eol + 1, length);
  j.dataAt = static_cast<off_t>(eol + 1 + length + 1);
  struct stat st {};
  return ::fstat(fd, &st) == 0 && static_cast<unsigned long long>(st.st_size) == j.dataAt + j.oldSize;
}

// Reads count bytes of in from inAt, hashing them and, when out >= 0, writing
// them to out from outAt.
bool CopyBytes(int in, off_t inAt, std::uint64_t count, THash& hash, int out = -1, off_t outAt = 0) {
  std::string buf(std::min<std::uint64_t>(count, kCopyChunk), '\0');
  std::uint64_t done = 0;
  while (done < count) {
    const ssize_t got =
        ::pread(in, buf.data(), std::min<std::uint64_t>(buf.size(), count - done), inAt + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got == 0) errno = EIO;
      return false;
    }
    const std::string_view piece(buf.data(), static_cast<std::size_t>(got));
    hash.Add(piece);
    if (out >= 0 && !WriteAllAt(out, piece, outAt + static_cast<off_t>(done))) return false;
    done += static_cast<std::uint64_t>(got);
  }
  return true;
}

bool ContentIs(int fd, std::uint64_t size, std::uint64_t hash) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) != size) return false;
  THash h;
  return CopyBytes(fd, 0, size, h) && h.value == hash;
}

std::string JournalName(dev_t dev, ino_t ino) {
  char name[80];
  std::snprintf(name, sizeof name, "%.*s%llx-%llx", static_cast<int>(kJournalPrefix.size()), kJournalPrefix.data(),
                static_cast<unsigned long long>(dev), static_cast<unsigned long long>(ino));
  return name;
}

// For files in folders that take no new files.
std::string UserJournalFolder() { return TMarlIniUnit::UserFolder() + "journal"; }

void MakePrivateFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = slash == std::string::npos ? folder : folder.substr(0, slash);
    if (!part.empty()) ::mkdir(part.c_str(), 0700);
    if (slash == std::string::npos) break;
  }
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::vector<char> cwd(PATH_MAX + 1);
  if (!::getcwd(cwd.data(), cwd.size())) return path;
  return std::string(cwd.data()) + "/" + path;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

enum class TRecovery { None, Done, Restored, Failed };

// Deals with one journal of ours: when its file is still the same file and
// holds neither the old nor the new content in full, the old bytes go back.
// A journal whose file is gone or was replaced since is left alone.
TRecovery RecoverJournal(const std::string& journal, bool beside, std::string& target,
                         const struct stat* onlyFolder = nullptr) {
  TFd jfd(::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat jst {};
  if (jfd.get() < 0 || ::fstat(jfd.get(), &jst) != 0 || !S_ISREG(jst.st_mode) || jst.st_uid != ::geteuid()) {
    return TRecovery::None;
  }
  TJournal j;
  if (!ReadJournal(jfd.get(), j)) return TRecovery::None;
  if (beside) {
    if (j.target.empty() || j.target.find('/') != std::string::npos || j.target == "." || j.target == "..") {
      return TRecovery::None;
    }
    target = FolderOf(journal) + "/" + j.target;
  } else {
    if (j.target.empty() || j.target.front() != '/') return TRecovery::None;
    target = j.target;
    struct stat folder {};
    if (onlyFolder && (::stat(FolderOf(target).c_str(), &folder) != 0 || folder.st_dev != onlyFolder->st_dev ||
                       folder.st_ino != onlyFolder->st_ino)) {
      return TRecovery::None;
    }
  }
  TFd fd(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<unsigned long long>(st.st_dev) != j.dev || static_cast<unsigned long long>(st.st_ino) != j.ino) {
    return TRecovery::None;
  }
  THash kept;
  if (!CopyBytes(jfd.get(), j.dataAt, j.oldSize, kept) || kept.value != j.oldHash) return TRecovery::None;
  const auto done = [&](TRecovery r) {
    ::unlink(journal.c_str());
    SyncFolder(FolderOf(journal));
    return r;
  };
  if (ContentIs(fd.get(), j.newSize, j.newHash)) return done(TRecovery::Done);
  // Killed before the first byte changed: at most the reserved room is to go.
  THash start;
  if (static_cast<unsigned long long>(st.st_size) >= j.oldSize && CopyBytes(fd.get(), 0, j.oldSize, start) &&
      start.value == j.oldHash) {
    if (::ftruncate(fd.get(), static_cast<off_t>(j.oldSize)) != 0 || ::fsync(fd.get()) != 0) return TRecovery::Failed;
    return done(TRecovery::Done);
  }
  THash again;
  if (!CopyBytes(jfd.get(), j.dataAt, j.oldSize, again, fd.get(), 0) ||
      ::ftruncate(fd.get(), static_cast<off_t>(j.oldSize)) != 0 || ::fsync(fd.get()) != 0) {
    return TRecovery::Failed;
  }
  return done(TRecovery::Restored);
}

void AddRecovery(std::vector<TRecoveredSave>& out, TRecovery r, const std::string& target,
                 const std::string& journal) {
  if (r == TRecovery::Restored) {
    out.push_back({target, true,
                   "\"" + target + "\"\r" + "は前回の保存が途中で止まっていたため、保存する前の内容に戻しました。"});
  } else if (r == TRecovery::Failed) {
    out.push_back({target, false,
                   "\"" + target + "\"\r" + "は前回の保存が途中で止まっています。保存する前の内容は次のファイルに残っています：\r" +
                       journal});
  }
}

// Told by the name the file was opened with, which may be another link to it.
std::vector<TRecoveredSave> RecoverFile(const std::string& path) {
  std::vector<TRecoveredSave> out;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return out;
  std::vector<char> real(PATH_MAX + 1);
  const std::string name = JournalName(st.st_dev, st.st_ino);
  if (::realpath(path.c_str(), real.data())) {
    const std::string journal = FolderOf(real.data()) + "/" + name;
    std::string target;
    AddRecovery(out, RecoverJournal(journal, true, target), path, journal);
  }
  const std::string journal = UserJournalFolder() + "/" + name;
  std::string target;
  AddRecovery(out, RecoverJournal(journal, false, target), path, journal);
  return out;
}

// Writes the old bytes of the file open as fd to a journal and returns its
// path, synced under its final name.
std::string WriteJournal(const std::string& userPath, const TTarget& t, int fd, const struct stat& st,
                         std::string_view content) {
  TJournal j;
  j.dev = st.st_dev;
  j.ino = st.st_ino;
  j.oldSize = static_cast<unsigned long long>(st.st_size);
  j.newSize = content.size();
  THash fresh;
  fresh.Add(content);
  j.newHash = fresh.value;
  std::string folder = FolderOf(t.path);
  j.target = BaseName(t.path);
  std::string name;
  int tfd = MakeTemp(folder, name);
  if (tfd < 0) {
    folder = UserJournalFolder();
    MakePrivateFolders(folder);
    j.target = AbsolutePath(t.path);
    tfd = MakeTemp(folder, name);
    if (tfd < 0) {
      SaveFailed(userPath, errno, "元の内容を控えるファイル（ジャーナル）を作れないため、上書きしませんでした。");
    }
  }
  TTempFile temp(tfd, name);
  std::string header = JournalHeader(j);
  THash old;
  if (!WriteAllAt(tfd, header, 0) || !CopyBytes(fd, 0, j.oldSize, old, tfd, static_cast<off_t>(header.size()))) {
    SaveFailed(userPath, errno);
  }
  j.oldHash = old.value;
  header = JournalHeader(j);
  if (!WriteAllAt(tfd, header, 0) || ::fsync(tfd) != 0) SaveFailed(userPath, errno);
  const std::string journal = folder + "/" + JournalName(st.st_dev, st.st_ino);
  // Never over a journal an earlier crash left and that could not be put back.
  int moved = ::renameat2(AT_FDCWD, temp.path.c_str(), AT_FDCWD, journal.c_str(), RENAME_NOREPLACE);
  if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
    // File systems without RENAME_NOREPLACE: a hard link refuses an existing
    // name too; where there are no hard links, look first.
    moved = ::link(temp.path.c_str(), journal.c_str());
    if (moved == 0) {
      ::unlink(temp.path.c_str());
    } else if (errno != EEXIST) {
      struct stat there {};
      if (::lstat(journal.c_str(), &there) == 0) {
        errno = EEXIST;
      } else {
        moved = ::rename(temp.path.c_str(), journal.c_str());
      }
    }
  }
  if (moved != 0) {
    if (errno == EEXIST) {
      SaveFailed(userPath, EEXIST,
                 ("前回中断された保存の元の内容が残っているため、上書きしませんでした：" + journal));
    }
    SaveFailed(userPath, errno);
  }
  temp.path.clear();
  SyncFolder(folder);
  return journal;
}

// Overwrites the file itself, for targets that must stay the same file.
void WriteInPlace(const std::string& userPath, const TTarget& t, std::string_view content, const TLike* like) {
  // A journal an earlier crash left for this file first, so that the half
  // written bytes are never kept as the old content.
  RecoverFile(t.path);
  TFd fd(::open(t.path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) SaveFailed(userPath, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) SaveFailed(userPath, errno);
  if (!S_ISREG(st.st_mode) || st.st_dev != t.st.st_dev || st.st_ino != t.st.st_ino) {
    SaveFailed(userPath, EINVAL, kNotRegularFileText);
  }
  const off_t oldSize = st.st_size;
  const off_t newSize = static_cast<off_t>(content.size());

  const std::string journal = WriteJournal(userPath, t, fd.get(), st, content);
  const auto forget = [&] {
    ::unlink(journal.c_str());
    SyncFolder(FolderOf(journal));
  };
  // Reserve the room, so that a full disk is found before a byte changes.
  if (newSize > 0) {
    const int r = ::posix_fallocate(fd.get(), 0, newSize);
    if (r != 0) {
      struct stat now {};
      if (::fstat(fd.get(), &now) == 0 && now.st_size != oldSize) {
        if (::ftruncate(fd.get(), oldSize) != 0) { /* the old bytes are untouched either way */ }
      }
      if (r != EOPNOTSUPP && r != EINVAL && r != ENOSYS) {
        forget();
        SaveFailed(userPath, r);
      }
    }
  }

  auto restoreAndFail = [&](int error) {
    TFd j(::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    TJournal rec;
    THash h;
    const bool restored = j.get() >= 0 && ReadJournal(j.get(), rec) &&
                          CopyBytes(j.get(), rec.dataAt, rec.oldSize, h, fd.get(), 0) &&
                          ::ftruncate(fd.get(), oldSize) == 0 && ::fsync(fd.get()) == 0;
    if (!restored) {
      SaveFailed(userPath, error,
                 ("書き込みの途中で失敗し、元の内容に戻せませんでした。元の内容は次のファイルに残っています：" + journal));
    }
    forget();
    SaveFailed(userPath, error);
  };
  if (!WriteInPlaceAt(fd.get(), content, 0)) restoreAndFail(errno);
  if (newSize < oldSize && ::ftruncate(fd.get(), newSize) != 0) restoreAndFail(errno);
  if (like) CopyMetadata(fd.get(), like->path, like->st);
  if (::fsync(fd.get()) != 0) restoreAndFail(errno);
  if (::close(fd.release()) != 0) SaveFailed(userPath, errno);
  forget();
}

std::string ReadBack(const std::string& userPath, int fd) {
  std::string content;
  if (::lseek(fd, 0, SEEK_SET) != 0 || !fileio::ReadAll(fd, content, SIZE_MAX)) SaveFailed(userPath, errno);
  return content;
}

// Puts the complete temporary file in place of the target.
void Commit(const std::string& userPath, const TTarget& t, TTempFile& temp, const TLike* like) {
  const int fd = temp.fd.get();
  if (::fsync(fd) != 0) SaveFailed(userPath, errno);
  if (like) {
    CopyMetadata(fd, like->path, like->st);
  } else if (t.exists) {
    if (!CopyMetadata(fd, t.path, t.st)) {
      // Another user's file (or group) that we may write: it keeps its owner
      // only when written in place.
      WriteInPlace(userPath, t, ReadBack(userPath, fd), nullptr);
      return;
    }
  } else {
    ::fchmod(fd, 0666 & ~CurrentUmask());
  }
  if (::close(temp.fd.release()) != 0) SaveFailed(userPath, errno);
  if (::rename(temp.path.c_str(), t.path.c_str()) != 0) SaveFailed(userPath, errno);
  temp.path.clear();
  SyncFolder(FolderOf(t.path));
}

bool CanReplace(const TTarget& t) { return !t.exists || t.st.st_nlink <= 1; }

// A file that may not be written is not ours to change, whatever its folder
// allows: no write bit at all stops root too.
void RefuseReadOnly(const std::string& path, const TTarget& t) {
  if (!t.exists) return;
  if ((t.st.st_mode & 0222) == 0) SaveFailed(path, EACCES, kReadOnlyFileText);
  if (::faccessat(AT_FDCWD, t.path.c_str(), W_OK, AT_EACCESS) != 0) {
    SaveFailed(path, errno, errno == EACCES || errno == EPERM ? kReadOnlyFileText : nullptr);
  }
}

// Once a save into folder: removes what a crash left there, and, when
// recovered is given, undoes the saves a crash cut off (their files are put
// back as they were before that save) and tells which.
void TidyFolder(const std::string& folder, std::vector<TRecoveredSave>* recovered) {
  const std::time_t now = std::time(nullptr);
  const std::string prefix = folder == "/" ? std::string() : folder;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> journals;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name.substr(0, kTempPrefix.size()) != kTempPrefix) continue;
    if (IsTempName(name)) RemoveIfStale(prefix + "/" + std::string(name), now);
    else if (recovered && name.substr(0, kJournalPrefix.size()) == kJournalPrefix) journals.emplace_back(name);
  }
  ::closedir(dir);
  if (!recovered) return;
  for (const std::string& name : journals) {
    const std::string journal = prefix + "/" + name;
    std::string target;
    AddRecovery(*recovered, RecoverJournal(journal, true, target), target, journal);
  }
  struct stat here {};
  if (::stat(folder.c_str(), &here) != 0) return;
  const std::string mine = UserJournalFolder();
  for (const std::string& name : FolderNames(mine)) {
    if (name.rfind(kJournalPrefix, 0) != 0) continue;
    const std::string journal = mine + "/" + name;
    std::string target;
    AddRecovery(*recovered, RecoverJournal(journal, false, target, &here), target, journal);
  }
}

bool WriteWith(const std::string& path, const std::function<bool(const TChunkSink&)>& produce,
               const TLike* like = nullptr, std::vector<TRecoveredSave>* recovered = nullptr) {
  const TTarget t = ResolveTarget(path);
  RefuseReadOnly(path, t);
  TidyFolder(FolderOf(t.path), recovered);
  if (CanReplace(t)) {
    std::string name;
    const int fd = MakeTemp(FolderOf(t.path), name);
    if (fd >= 0) {
      TTempFile temp(fd, name);
      int error = 0;
      off_t at = 0, sent = 0;
      const TChunkSink sink = [&](std::string_view chunk) {
        if (error) return;
        if (!WriteAllAt(fd, chunk, at)) error = errno;
        at += static_cast<off_t>(chunk.size());
        // Writing a large file back starts as it is written rather than at
        // the sync before the rename, which then has less to wait for. The
        // sync still makes the file durable; this only asks for an early start.
        if (!error && at - sent >= static_cast<off_t>(kEarlyWriteback)) {
          ::sync_file_range(fd, sent, at - sent, SYNC_FILE_RANGE_WRITE);
          sent = at;
        }
      };
      if (!produce(sink)) return false;
      if (error) SaveFailed(path, error);
      Commit(path, t, temp, like);
      return true;
    }
    if (!t.exists || !IsTransientRefusal(errno)) SaveFailed(path, errno);
  }
  // The content must be complete before the file is touched.
  std::string content;
  if (!produce([&](std::string_view chunk) { content.append(chunk); })) return false;
  WriteInPlace(path, t, content, like);
  return true;
}

void WriteThrough(const std::string& path, const std::function<void(const std::string&)>& write) {
  const TTarget t = ResolveTarget(path);
  RefuseReadOnly(path, t);
  TidyFolder(FolderOf(t.path), nullptr);
  std::string name;
  int fd = -1;
  if (CanReplace(t)) {
    fd = MakeTemp(FolderOf(t.path), name);
    if (fd < 0 && (!t.exists || !IsTransientRefusal(errno))) SaveFailed(path, errno);
  }
  if (fd >= 0) {
    TTempFile temp(fd, name);
    ::close(temp.fd.release());
    write(name);
    // The writer may have made the file anew under the name: sync what is there.
    temp.fd.reset(::open(name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (temp.fd.get() < 0) SaveFailed(path, errno);
    Commit(path, t, temp, nullptr);
    return;
  }
  // Written in place: the writer fills a private file elsewhere first.
  const char* tmpdir = std::getenv("TMPDIR");
  fd = MakeTemp(tmpdir && *tmpdir ? tmpdir : "/tmp", name);
  if (fd < 0) SaveFailed(path, errno);
  TTempFile temp(fd, name);
  write(name);
  TFd again(::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (again.get() < 0) SaveFailed(path, errno);
  WriteInPlace(path, t, ReadBack(path, again.get()), nullptr);
}

}  // namespace

bool WriteFileWith(const std::string& path, const std::function<bool(const TChunkSink&)>& produce,
                   std::vector<TRecoveredSave>* recovered) {
  try {
    return WriteWith(path, produce, nullptr, recovered);
  } catch (const std::bad_alloc&) {
    SaveFailed(path, ENOMEM);
  }
}

void WriteWholeFile(const std::string& path, std::string_view bytes, std::string_view prefix) {
  WriteFileWith(path, [&](const TChunkSink& sink) {
    sink(prefix);
    sink(bytes);
    return true;
  });
}

void WriteFileThrough(const std::string& path, const std::function<void(const std::string& tempPath)>& write) {
  try {
    WriteThrough(path, write);
  } catch (const std::bad_alloc&) {
    SaveFailed(path, ENOMEM);
  }
}

std::string BackupPathFor(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  // No extension, or a dotfile whose only "." starts it: ".bashrc" and
  // ".profile" must not both become ".BAK".
  if (dot == std::string::npos || dot <= start) return path + ".BAK";
  return path.substr(0, dot) + ".BAK";
}

void WriteBackupCopy(const std::string& path, const std::string& backup) {
  try {
    TFd in(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0) SaveFailed(backup, errno);
    TLike like{path, {}};
    if (::fstat(in.get(), &like.st) != 0) SaveFailed(backup, errno);
    if (!S_ISREG(like.st.st_mode)) SaveFailed(backup, EINVAL, kNotRegularFileText);
    // A file that may not be written keeps its content: its save is refused,
    // and a backup would only carry the read-only mode over to the next one.
    if ((like.st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return;
    WriteWith(
        backup,
        [&](const TChunkSink& sink) {
          std::string buf(kCopyChunk, '\0');
          for (;;) {
            const ssize_t got = ::read(in.get(), buf.data(), buf.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) SaveFailed(backup, errno);
            if (got == 0) return true;
            sink(std::string_view(buf.data(), static_cast<std::size_t>(got)));
          }
        },
        &like);
  } catch (const std::bad_alloc&) {
    SaveFailed(backup, ENOMEM);
  }
}

std::vector<TRecoveredSave> RecoverInterruptedSave(const std::string& path) { return RecoverFile(path); }

std::vector<TRecoveredSave> RecoverInterruptedSaves(const std::string& folder) {
  std::vector<TRecoveredSave> out;
  TidyFolder(folder, &out);
  return out;
}

namespace safewrite_testing {
void FailInPlaceWritesAfter(std::size_t bytes, int error) {
  gFaultError = error;
  gFaultAfter = bytes;
}
void SetStaleTemporaryAge(int seconds) { gStaleAge = seconds; }
void RunWhenInPlaceWriteReaches(std::size_t bytes, std::function<void()> hook) {
  gInPlaceHook = std::move(hook);
  gHookAfter = bytes;
}
}  // namespace safewrite_testing

}  // namespace lumora
