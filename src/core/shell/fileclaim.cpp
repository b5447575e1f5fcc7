#include "core/shell/fileclaim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace lumora {

namespace {

// FNV-1a: the same name in every copy, whatever the library.
std::uint64_t Hash(const std::string& s) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string ReadHolder(int fd) {
  char buffer[4096];
  const ssize_t got = ::pread(fd, buffer, sizeof buffer, 0);
  if (got <= 0) return {};
  const std::string text(buffer, static_cast<std::size_t>(got));
  const std::size_t end = text.find('\n');
  return end == std::string::npos ? std::string() : text.substr(0, end);  // complete lines only
}

// The file at name is still the one fd has open (a claim given up removes it).
bool StillThere(int fd, const std::string& name) {
  struct stat a {}, b {};
  return ::fstat(fd, &a) == 0 && ::lstat(name.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string TFileClaim::ClaimFileName(const std::string& folder, const std::string& path) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Hash(path)));
  return folder + "/claim-" + hex + ".lock";
}

TFileClaim::TResult TFileClaim::Claim(const std::string& folder, const std::string& path, const std::string& holder,
                                      std::string* other) {
  if (fd_ >= 0 && path == path_) return TResult::Claimed;
  if (folder.empty()) return TResult::Unavailable;
  const std::string name = ClaimFileName(folder, path);
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0) return TResult::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      if (error == EWOULDBLOCK) {
        if (other) *other = ReadHolder(fd);
        ::close(fd);
        return TResult::HeldByOther;
      }
      ::close(fd);
      if (error == EINTR) continue;
      return TResult::Unavailable;  // a file system without locks
    }
    if (!StillThere(fd, name)) {
      ::close(fd);  // given up while we waited: the next one is made afresh
      continue;
    }
    const std::string text = holder + "\n" + path + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
      // Held all the same; others just cannot tell whose it is.
    }
    Release();
    fd_ = fd;
    path_ = path;
    file_ = name;
    return TResult::Claimed;
  }
  return TResult::Unavailable;
}

bool TFileClaim::HeldElsewhere(const std::string& folder, const std::string& path, std::string* other) const {
  if (folder.empty() || (fd_ >= 0 && path == path_)) return false;
  const std::string name = ClaimFileName(folder, path);
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
  if (fd < 0) return false;
  bool held = false;
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    held = errno == EWOULDBLOCK;
    if (held && other) *other = ReadHolder(fd);
  }
  ::close(fd);  // a shared lock taken here goes with it
  return held;
}

void TFileClaim::Release() {
  if (fd_ < 0) return;
  // Removed while still locked: whoever opened it meanwhile sees it gone and starts afresh.
  ::unlink(file_.c_str());
  ::close(fd_);
  fd_ = -1;
  path_.clear();
  file_.clear();
}

}  // namespace lumora
