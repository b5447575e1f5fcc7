// Small files of our own in the user folder (keyboard, bar layout): read with a
// bound, and moved out of the way rather than deleted when they are damaged.
#pragma once

#include <cstdint>
#include <string>

namespace lumora {

// At most limit + 1 bytes of the file ("" when it cannot be opened); tooLarge
// tells whether it holds more than limit.
std::string ReadOwnFile(const std::string& path, std::uint64_t limit, bool& tooLarge);

// Renames a damaged file of ours out of the way (path + ".damaged", numbered
// when that is taken) so that the user can still look at it; the new path, or
// "" when it could not be renamed.
std::string SetAsideDamagedFile(const std::string& path);

}  // namespace lumora
