// The program's arguments: a file name (the last one wins) and the jump
// options /J=n (display row n), /JL=n (file line n) and /JE (end of text).
#pragma once

#include <string>
#include <vector>

namespace lumora {

struct TCommandLine {
  bool ok = true;          // false: a malformed argument; nothing is to be opened
  std::string fileName;    // empty when none was given
  long long target = 0;    // 0-based row or line to put the caret on
  bool targetIsFileLine = false;
  bool toEnd = false;
};

TCommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace lumora
