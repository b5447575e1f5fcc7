// What may be handed to the desktop to open: links under the mouse, selected
// text, search addresses. Web and mail addresses go straight through; anything
// else is opened only after the user agrees; programs and .desktop launchers
// are never started from here.
//
// How a window drives it: call ClassifyShellTarget on the text. Open: hand
// target to the desktop's handler (QDesktopServices::openUrl; a path as a
// local-file URL). Confirm: ask ConfirmOpenQuestion(target) with Yes/No, and
// open only on Yes (a closed box is No). Refuse and Nothing: do nothing (the
// command has no visible effect, as other shell failures).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lumora {

enum class TShellTargetKind {
  Nothing,  // empty, or only blanks
  Open,     // http, https or mailto: open without asking
  Confirm,  // a path or another kind of address: ask first
  Refuse,   // a program, a launcher, a mail address with "?" or "&", control characters
};

struct TShellTarget {
  TShellTargetKind kind = TShellTargetKind::Nothing;
  std::string target;  // what to hand over: the address made safe, or the path
  bool isPath = false;  // target is a local path (Confirm only)
};

// What the file system says about a path (following links).
struct TPathFacts {
  bool exists = false;
  bool directory = false;
  bool executable = false;  // a regular file with any execute bit
};
TPathFacts ProbePath(const std::string& path);

// Classifies text (trimmed of surrounding blanks). probe tells about local
// paths; by default the real file system.
TShellTarget ClassifyShellTarget(std::string_view text,
                                 const std::function<TPathFacts(const std::string&)>& probe = ProbePath);

std::string ConfirmOpenQuestion(const std::string& target);

}  // namespace lumora
