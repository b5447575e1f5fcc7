/*
 * Picks a folder path, creates it and only then inspects what sits there, so a folder left from an
 * earlier run must meet the same rule as a new one.
 */
#include "core/shell/runtimefolder.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace lumora {

bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  // lstat describes a link itself rather than its target, so a link to a private folder fails the
  // S_ISDIR test.
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::string RuntimeFolder() {
  std::string path;
  if (const char* own = std::getenv("LUMORA_RUNTIME_DIR"); own && *own) {
    path = own;
  } else if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg && IsPrivateFolder(xdg)) {
    path = std::string(xdg) + "/lumora";
  } else {
    path = "/tmp/lumora-" + std::to_string(::getuid());
  }
  // mkdir makes only the last level, so a missing parent yields "".
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return {};
  if (!IsPrivateFolder(path)) return {};
  return path;
}

bool PeerIsSameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::getuid();
}

}  // namespace lumora
