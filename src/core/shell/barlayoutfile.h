// The layout file: both bars as the user arranged them, how often each command
// was used, and how many times the program started with this layout. One file
// per user, shared by the running copies; the copy that ends last wins.
//
// Our own line format, UTF-8:
//
//   Lumora bar layout 1
//   runs 12
//   [MainMenu]
//   M ファイル(&F)          a menu: its caption
//   <TAB>C FileNew          a command item with the command's caption
//   <TAB>C FileNew 新規(&N)  ... with a caption of its own
//   <TAB>-                  a separator
//   [ToolBar]
//   C FileNew
//   [Usage]
//   FileNew 3
//
// Leading tabs give an item's depth; a caption escapes "\" as "\\", and a tab,
// CR and LF as "\t", "\r" and "\n".
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/shell/commandtable.h"

namespace lumora {

struct TBarLayoutState {
  TBarLayout layout;
  std::map<std::string, std::uint32_t> usage;  // command: times run
  std::uint32_t runs = 0;                      // starts that loaded this layout
  bool operator==(const TBarLayoutState&) const = default;
};

// Limits of a file we accept; what lies beyond is damaged or not ours. The
// customize operations stay within the same limits.
inline constexpr std::uint64_t kBarLayoutFileLimit = 1024 * 1024;
inline constexpr std::size_t kBarLayoutMaxDepth = 8;     // levels, the top one included
inline constexpr std::size_t kBarLayoutMaxItems = 2000;  // per bar, sub-items included
inline constexpr std::uint32_t kBarLayoutMaxCount = 1000000000;

// The state a file holds, or nothing when it is damaged: not our first line, a
// version we do not know, a line that is no item, a depth or count beyond the
// limits, a command name that cannot be one, a menu or separator where it
// cannot stand. Items naming a command the table does not know (another
// version's) are left out with their sub-items, as are usage counts of them.
std::optional<TBarLayoutState> ParseBarLayout(std::string_view text);
// The whole file text; ParseBarLayout reads back exactly what it was given.
std::string BarLayoutText(const TBarLayoutState& state);

enum class TBarLayoutFileState { Missing, Read, SetAside };

struct TBarLayoutFileResult {
  TBarLayoutFileState state = TBarLayoutFileState::Missing;
  TBarLayoutState data;      // the built-in layout unless the file was read
  std::string setAsidePath;  // where a damaged file now lies ("" if it could not be moved)
};

// Reads the file. A damaged one (also: too large, not UTF-8, NUL bytes, not a
// regular file) is renamed out of the way and the built-in layout is returned.
TBarLayoutFileResult ReadBarLayoutFile(const std::string& path);
// Written whole through the safe writer. Throws TFileError.
void WriteBarLayoutFile(const std::string& path, const TBarLayoutState& state);

// userFolder (with its trailing "/") + "14" + the program's file name with ".dat"
// for its extension.
std::string BarLayoutFilePath(const std::string& userFolder, const std::string& programPath);

}  // namespace lumora
