// The input method's own tools on Linux: the commands that open the IME's
// dialogs and pads are carried by mozc_tool (Debian's mozc-utils-gui), and
// "StartIME" switches the running framework's input method on (fcitx5 or
// IBus).
//
// How a window drives it: PlanImeCommands gives, for every command of the
// table, whether it is available, the mozc_tool mode it starts and the
// tooltip to show; a triggered command starts plan.program with plan.args
// directly (never through a shell). RegistTango first puts its word on the
// clipboard, where mozc_tool's word-registration dialog takes it from.
// ImeSwitchFor tells what "StartIME" can run, or the note to show beside the
// setting when it cannot.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lumora {

inline constexpr const char* kDefaultMozcTool = "/usr/lib/mozc/mozc_tool";

struct TImeCommandPlan {
  std::string name;     // "RegistTango", "IMEPADhand", ...
  std::string mode;     // mozc_tool's --mode, "" when none
  bool enabled = false;
  std::string tooltip;  // why it is off, or what it opens (Japanese)
  std::string program;  // mozc_tool's path, when enabled
  std::vector<std::string> args;
};

// The modes of the known ones that the program file names: mozc_tool is
// built without handwriting and the character palette on some systems
// (Debian's 2.28 among them). Empty when the file cannot be read.
std::vector<std::string> MozcToolModes(const std::string& mozcTool);

// One plan for each IME command, in the command table's order. mozcTool:
// the program's path; a missing or non-executable one disables every command
// with a tooltip naming mozc-utils-gui.
std::vector<TImeCommandPlan> PlanImeCommands(const std::string& mozcTool);

// What switches the input method on.
struct TImeSwitch {
  std::string framework;  // "fcitx5", "ibus", "" when none can
  std::string program;
  std::vector<std::string> args;
  std::string note;  // when framework is "": why "StartIME" cannot act (Japanese)
};

// env: the value of an environment variable ("" when unset); locate: the
// full path of a program found on PATH ("" when none). The framework is the
// one the session's input-method variables name (XMODIFIERS, QT_IM_MODULE,
// GTK_IM_MODULE); fcitx5 is switched on with "fcitx5-remote -o", IBus by
// setting its engine (ibusEngine, the Japanese engine).
TImeSwitch ImeSwitchFor(const std::function<std::string(const char*)>& env,
                        const std::function<std::string(const std::string&)>& locate,
                        const std::string& ibusEngine = "mozc-jp");
// The same for this process's environment and PATH.
TImeSwitch CurrentImeSwitch(const std::string& ibusEngine = "mozc-jp");

}  // namespace lumora
