/*
 * Reads a file up to a bound and renames a damaged one beside itself, sharing no state.
 */
#include "core/shell/ownfiles.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

namespace lumora {

std::string ReadOwnFile(const std::string& path, std::uint64_t limit, bool& tooLarge) {
  std::ifstream in(path, std::ios::binary);
  // The extra byte tells a file of exactly limit bytes from a longer one.
  std::string text(static_cast<std::size_t>(limit) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  tooLarge = text.size() > limit;
  return text;
}

std::string SetAsideDamagedFile(const std::string& path) {
  std::string target = path + ".damaged";
  struct stat st {};
  // lstat counts a dangling link as a taken name too.
  for (int n = 2; ::lstat(target.c_str(), &st) == 0 && n < 1000; ++n) target = path + ".damaged" + std::to_string(n);
  return ::rename(path.c_str(), target.c_str()) == 0 ? target : std::string();
}

}  // namespace lumora
