#include "core/document/safewrite.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <vector>

#include "core/document/fileio.h"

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

[[noreturn]] void SaveFailed(const std::string& path, int error, const char* reason = nullptr) {
  throw TFileError(path + "\r" + "を保存できませんでした。" + (reason ? std::string(reason) : SystemErrorText(error)),
                   error);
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

struct TTarget {
  std::string path;  // the file itself, symbolic links followed
  bool exists = false;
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
int MakeTemp(const std::string& folder, std::string& temp) {
  temp = (folder == "/" ? std::string() : folder) + "/.lumora-XXXXXX";
  return ::mkostemp(temp.data(), O_CLOEXEC);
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

// Gives the new file the old one's owner, attributes and mode. False when the
// owner could not be kept.
bool CopyMetadata(int fd, const TTarget& t) {
  bool ownerKept = true;
  if (t.st.st_uid != ::geteuid() || t.st.st_gid != ::getegid()) {
    if (::fchown(fd, t.st.st_uid, t.st.st_gid) != 0) {
      ownerKept = false;
      // At least the group, when the user belongs to it.
      if (::fchown(fd, static_cast<uid_t>(-1), t.st.st_gid) != 0) { /* keep ours */ }
    }
  }
  CopyExtendedAttributes(t.path, fd);
  // The mode last: changing the owner clears set-user-ID and set-group-ID.
  ::fchmod(fd, t.st.st_mode & 07777);
  return ownerKept;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // The rename has happened; a folder that cannot be synced changes nothing.
  ::fsync(fd);
  ::close(fd);
}

// Writes through the fault that tests inject, else straight on.
bool WriteInPlaceAt(int fd, std::string_view bytes, off_t at) {
  const std::size_t limit = gFaultAfter.load();
  if (limit != SIZE_MAX && static_cast<std::size_t>(at) + bytes.size() > limit) {
    const std::size_t room = limit > static_cast<std::size_t>(at) ? limit - static_cast<std::size_t>(at) : 0;
    if (!WriteAllAt(fd, bytes.substr(0, room), at)) return false;
    errno = gFaultError.load();
    return false;
  }
  return WriteAllAt(fd, bytes, at);
}

// Overwrites the file itself, for targets that must stay the same file.
void WriteInPlace(const std::string& userPath, const TTarget& t, std::string_view content) {
  TFd fd(::open(t.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) SaveFailed(userPath, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) SaveFailed(userPath, errno);
  if (!S_ISREG(st.st_mode) || st.st_dev != t.st.st_dev || st.st_ino != t.st.st_ino) {
    SaveFailed(userPath, EINVAL, kNotRegularFileText);
  }
  const off_t oldSize = st.st_size;
  const off_t newSize = static_cast<off_t>(content.size());

  // The old bytes, to put back if writing fails halfway.
  std::string old;
  bool haveOld = false;
  {
    TFd in(::open(t.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat ist {};
    if (in.get() >= 0 && ::fstat(in.get(), &ist) == 0 && ist.st_ino == st.st_ino && ist.st_dev == st.st_dev) {
      try {
        old.reserve(static_cast<std::size_t>(oldSize));
        haveOld = fileio::ReadAll(in.get(), old, static_cast<std::size_t>(oldSize)) &&
                  old.size() == static_cast<std::size_t>(oldSize);
      } catch (const std::bad_alloc&) {
        haveOld = false;
      }
      if (!haveOld) std::string().swap(old);
    }
  }

  // Reserve the room first, so that a full disk is found before a byte changes.
  bool reserved = newSize == 0;
  if (!reserved) {
    const int r = ::posix_fallocate(fd.get(), 0, newSize);
    if (r == 0) {
      reserved = true;
    } else {
      struct stat now {};
      if (::fstat(fd.get(), &now) == 0 && now.st_size != oldSize) {
        if (::ftruncate(fd.get(), oldSize) != 0) { /* the old bytes are untouched either way */ }
      }
      if (r != EOPNOTSUPP && r != EINVAL && r != ENOSYS) SaveFailed(userPath, r);
    }
  }
  if (!reserved && !haveOld) {
    SaveFailed(userPath, EIO, "書き込む場所を確保できず、元の内容も読めないため、上書きしませんでした。");
  }

  auto restoreAndFail = [&](int error) {
    bool restored = haveOld && WriteAllAt(fd.get(), old, 0) && ::ftruncate(fd.get(), oldSize) == 0 &&
                    ::fsync(fd.get()) == 0;
    if (!restored) {
      SaveFailed(userPath, error, "書き込みの途中で失敗し、元の内容に戻せませんでした。ファイルが壊れている可能性があります。");
    }
    SaveFailed(userPath, error);
  };
  if (!WriteInPlaceAt(fd.get(), content, 0)) restoreAndFail(errno);
  if (newSize < oldSize && ::ftruncate(fd.get(), newSize) != 0) restoreAndFail(errno);
  if (::fsync(fd.get()) != 0) restoreAndFail(errno);
  if (::close(fd.release()) != 0) SaveFailed(userPath, errno);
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

std::string ReadBack(const std::string& userPath, int fd) {
  std::string content;
  if (::lseek(fd, 0, SEEK_SET) != 0 || !fileio::ReadAll(fd, content, SIZE_MAX)) SaveFailed(userPath, errno);
  return content;
}

// Puts the complete temporary file in place of the target.
void Commit(const std::string& userPath, const TTarget& t, TTempFile& temp) {
  const int fd = temp.fd.get();
  if (::fsync(fd) != 0) SaveFailed(userPath, errno);
  if (t.exists) {
    if (!CopyMetadata(fd, t) && ::faccessat(AT_FDCWD, t.path.c_str(), W_OK, AT_EACCESS) == 0) {
      // Another user's file that we may write: it keeps its owner only when
      // written in place.
      WriteInPlace(userPath, t, ReadBack(userPath, fd));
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

bool WriteWith(const std::string& path, const std::function<bool(const TChunkSink&)>& produce) {
  const TTarget t = ResolveTarget(path);
  if (CanReplace(t)) {
    std::string name;
    const int fd = MakeTemp(FolderOf(t.path), name);
    if (fd >= 0) {
      TTempFile temp(fd, name);
      int error = 0;
      off_t at = 0;
      const TChunkSink sink = [&](std::string_view chunk) {
        if (error) return;
        if (!WriteAllAt(fd, chunk, at)) error = errno;
        at += static_cast<off_t>(chunk.size());
      };
      if (!produce(sink)) return false;
      if (error) SaveFailed(path, error);
      Commit(path, t, temp);
      return true;
    }
    if (!t.exists || !IsTransientRefusal(errno)) SaveFailed(path, errno);
  }
  // The content must be complete before the file is touched.
  std::string content;
  if (!produce([&](std::string_view chunk) { content.append(chunk); })) return false;
  WriteInPlace(path, t, content);
  return true;
}

void WriteThrough(const std::string& path, const std::function<void(const std::string&)>& write) {
  const TTarget t = ResolveTarget(path);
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
    Commit(path, t, temp);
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
  WriteInPlace(path, t, ReadBack(path, again.get()));
}

}  // namespace

bool WriteFileWith(const std::string& path, const std::function<bool(const TChunkSink&)>& produce) {
  try {
    return WriteWith(path, produce);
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

namespace safewrite_testing {
void FailInPlaceWritesAfter(std::size_t bytes, int error) {
  gFaultError = error;
  gFaultAfter = bytes;
}
}  // namespace safewrite_testing

}  // namespace lumora
