#include "core/shell/datafiles.h"

#include <sys/stat.h>

namespace lumora {

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  return dir;
}

}  // namespace

std::string InstalledDataDir() { return WithSlash(LUMORA_INSTALLED_DATA_DIR); }

std::string ShippedFilePath(const std::string& programDir, std::string_view name) {
  if (!programDir.empty()) {
    const std::string beside = WithSlash(programDir) + std::string(name);
    if (IsRegularFile(beside)) return beside;
  }
#ifdef LUMORA_SOURCE_DATA_DIR
  // A program run from its build tree finds the data of the tree it was built from.
  const std::string source = WithSlash(LUMORA_SOURCE_DATA_DIR) + std::string(name);
  if (IsRegularFile(source)) return source;
#endif
  return InstalledDataDir() + std::string(name);
}

}  // namespace lumora
