// Where the files shipped with the programs are found: teikei.txt, Default.ecl,
// SearchEngines.txt, the Huebox samples and the help.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// The contents page of the manual (目次), among the shipped files.
inline constexpr const char* kHelpContentsFile = "help/lumora.html";

// The folder of installed data files, <prefix>/share/lumora, with a trailing "/".
std::string InstalledDataDir();

// The shipped file `name` (a relative path such as "help/lumora.html"), looked
// for in this order:
//  1. beside the program;
//  2. in ../share/lumora/ from the program's folder, so that an installed tree
//     works wherever it was unpacked (a DESTDIR, /opt, a package extracted by hand);
//  3. for a program in the build tree, the data folder of the sources it was built from;
//  4. the installed data folder of the configured prefix.
// The last is returned whether or not the file exists there, so that callers
// can report the path they looked for.
std::string ShippedFilePath(const std::string& programDir, std::string_view name);

// The paths looked for of those `names` that ShippedFilePath does not find:
// what a program can name on start-up when its installation is incomplete.
std::vector<std::string> MissingShippedFiles(const std::string& programDir,
                                             const std::vector<std::string_view>& names);

}  // namespace lumora
