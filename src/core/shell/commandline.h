// The program's arguments: a file name (the last one wins) and the jump
// options /J=n (display row n), /JL=n (file line n) and /JE (end of text).
#pragma once

#include <functional>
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

// Whether an argument names a file that exists.
using TFileExists = std::function<bool(const std::string&)>;

// An argument is a jump option only in one of the option's own shapes ("/J",
// "/J=…", "/JL", "/JL=…", "/JE", with "-" for "/" and any case), and never when
// it names an existing file: every absolute path starts with "/", and
// "/jobs/a.txt" or "/Jeff/notes.txt" are files, not options.
TCommandLine ParseCommandLine(const std::vector<std::string>& args, const TFileExists& exists = {});

}  // namespace lumora
