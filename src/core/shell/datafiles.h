// Where the files shipped with the programs are found: teikei.txt, Default.ecl,
// SearchEngines.txt, the Huebox samples and the help.
#pragma once

#include <string>
#include <string_view>

namespace lumora {

// The contents page of the manual (目次), among the shipped files.
inline constexpr const char* kHelpContentsFile = "help/lumora.html";

// The folder of installed data files, <prefix>/share/lumora, with a trailing "/".
std::string InstalledDataDir();

// The shipped file `name`: beside the program when it is there; in a build tree,
// the source tree's data folder; otherwise the installed data folder (whether or
// not the file exists there, so that callers can report the path they looked for).
std::string ShippedFilePath(const std::string& programDir, std::string_view name);

}  // namespace lumora
