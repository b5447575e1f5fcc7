// The conversion commands as the command table and menus show them: action
// names, captions, hints, tags, the input box of the two commands that ask for
// a string, and the order of the main editor's "各種変換" submenu.
//
// For the window: make one action per entry of ConvertActions() (category
// kConvertCategory), run ConvertSelection with its command, and build the
// submenu from ConvertSubmenuOrder(); two names in that order (the URL
// encoding commands) belong to the code panel and are not in this table.
#pragma once

#include <span>
#include <string_view>

#include "core/commands/conversions.h"

namespace lumora {

inline constexpr std::string_view kConvertCategory = "編集";
inline constexpr std::string_view kConvertMenuName = "mnuConvert";
inline constexpr std::string_view kConvertMenuCaption = "変換";
inline constexpr std::string_view kConvertSubmenuCaption = "各種変換";

struct TConvertAction {
  TConvertCommand command;
  std::string_view name;     // the action's name, e.g. "ToZenkaku"
  std::string_view caption;
  std::string_view hint;     // empty when the command has none
  int tag;                   // the character conversions' number (CharConversionOfTag); 0 for the rest
  // The input box of the prefix and suffix commands (it starts empty; Cancel
  // ends the command); both empty for the commands that ask nothing.
  std::string_view askCaption;
  std::string_view askPrompt;
};

// Every conversion command, in the order of the command table (which takes
// their rows from here).
std::span<const TConvertAction> ConvertActions();

// The entry of an action name, or nullptr.
const TConvertAction* FindConvertAction(std::string_view name);
const TConvertAction& ConvertActionOf(TConvertCommand command);

// Action names of the "各種変換" submenu, top to bottom.
std::span<const std::string_view> ConvertSubmenuOrder();

}  // namespace lumora
