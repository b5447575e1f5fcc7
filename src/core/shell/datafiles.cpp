/*
 * Finds a shipped data file by testing candidate paths with stat in order of preference and
 * returning the first that is a regular file. The installed path is handed back untested as the
 * last resort, so MissingShippedFiles repeats the test on the result to tell found from missing.
 */
#include "core/shell/datafiles.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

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

// Resolves links and ".." parts; a path that does not exist gives an empty string, which
// InBuildTree takes as no match.
std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

#ifdef LUMORA_BUILD_TREE_DIR
// Only programs of the build tree read the sources' data: an installed copy on
// a developer's machine must show what was installed, not what the tree holds now.
bool InBuildTree(const std::string& programDir) {
  static const std::string tree = WithSlash(RealPath(LUMORA_BUILD_TREE_DIR));
  const std::string dir = WithSlash(RealPath(programDir));
  // The trailing slash keeps /src/build2 from passing as part of /src/build. The size tests reject
  // an unresolved path, which stays empty, and a tree of "/", which would match every program.
  return tree.size() > 1 && dir.size() > 1 && dir.compare(0, tree.size(), tree) == 0;
}
#endif

}  // namespace

std::string InstalledDataDir() { return WithSlash(LUMORA_INSTALLED_DATA_DIR); }

std::string ShippedFilePath(const std::string& programDir, std::string_view name) {
  if (!programDir.empty()) {
    const std::string beside = WithSlash(programDir) + std::string(name);
    if (IsRegularFile(beside)) return beside;
    const std::string relocated = WithSlash(programDir) + "../share/lumora/" + std::string(name);
    if (IsRegularFile(relocated)) return relocated;
#ifdef LUMORA_BUILD_TREE_DIR
    if (InBuildTree(programDir)) {
      const std::string source = WithSlash(LUMORA_SOURCE_DATA_DIR) + std::string(name);
      if (IsRegularFile(source)) return source;
    }
#endif
  }
  return InstalledDataDir() + std::string(name);
}

std::vector<std::string> MissingShippedFiles(const std::string& programDir,
                                             const std::vector<std::string_view>& names) {
  std::vector<std::string> missing;
  for (std::string_view name : names) {
    std::string path = ShippedFilePath(programDir, name);
    if (!IsRegularFile(path)) missing.push_back(std::move(path));
  }
  return missing;
}

}  // namespace lumora
