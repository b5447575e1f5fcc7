#include "core/shell/runtimefolder.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "core/shell/marlini.h"

namespace lumora {
bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool MakePrivateFolder(const std::string& path) {
  if (path.empty()) return false;
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return IsPrivateFolder(path);
}

std::string PreferredRuntimeFolder() {
  if (const char* own = std::getenv("LUMORA_RUNTIME_DIR"); own && *own) return own;
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg && IsPrivateFolder(xdg)) {
    return std::string(xdg) + "/lumora";
  }
  return "/tmp/lumora-" + std::to_string(::getuid());
}

std::string FallbackRuntimeFolder() {
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  std::string name = *host ? host : "local";
  std::replace(name.begin(), name.end(), '/', '_');
  return TMarlIniUnit::UserFolder() + "run-" + name;
}

std::string RuntimeFolder() {
  if (std::string preferred = PreferredRuntimeFolder(); MakePrivateFolder(preferred)) return preferred;
  // Someone else's folder, a link, or one open to others is not used: the
  // copies meet in a folder of their own making instead.
  try {
    TMarlIniUnit::PrepareUserFolder();
  } catch (const TUserFolderError&) {
    return {};
  }
  std::string fallback = FallbackRuntimeFolder();
  return MakePrivateFolder(fallback) ? fallback : std::string();
}

bool PeerIsSameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::getuid();
}

}  // namespace lumora
