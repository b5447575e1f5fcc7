// One command of the command table as this subsystem defines it: what the
// window needs to make the action.
#pragma once

#include <string_view>

namespace lumora {

struct TCommandEntry {
  std::string_view name;      // the action's name, e.g. "InsertDate"
  std::string_view caption;
  std::string_view category;
  std::string_view hint;      // empty when the command has none
  int tag = 0;
};

}  // namespace lumora
