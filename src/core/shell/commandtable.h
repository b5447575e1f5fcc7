// The command table: every user command of the editor by name, with what the
// menus, the tool bar, the customize and the keyboard dialogs need to show it
// before (or without) the subsystem that carries it out. The window gathers
// the actions its subsystems registered and fills the rest from here, so that
// a command whose work is still missing is listed, shown and disabled.
//
// The built-in layout of the main menu bar and the tool bar is a tree of items
// naming commands; an item may carry its own caption (another accelerator).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

struct TCommandSpec {
  std::string name;      // unique, e.g. "FileOpen"
  std::string category;  // one of CommandCategories()
  std::string caption;   // menu text with its "&" accelerator
  std::string hint;      // the one-line tooltip / status text
  std::string key;       // portable key text ("Ctrl+Shift+Tab"), empty for none
  int tag = 0;           // the number shared handlers tell like commands apart by
  bool checkable = false;
  bool checked = false;         // initially on
  int radioGroup = 0;           // 0: none
  bool initiallyDisabled = false;
  std::string icon;             // freedesktop icon name, empty for none
  std::string glyph;            // a short text drawn as the icon when no theme has one
};

// The 207 commands in table order (category by category).
std::span<const TCommandSpec> CommandTable();
const TCommandSpec* FindCommand(std::string_view name);
// The 15 categories in table order.
std::span<const std::string> CommandCategories();

// The caption with its accelerator replaced by `letter` (a trailing "(&X)" or
// "（&X)" goes; any other "&" is dropped; "(&letter)" is appended).
std::string WithAccelerator(std::string_view caption, char letter);
// The caption without its accelerator, as hints and the keyboard dialog show it.
std::string WithoutAccelerator(std::string_view caption);

// One item of a bar. A separator has neither command nor caption; a top-level
// menu of the main menu bar has a caption and no command; a command item whose
// caption is empty shows the command's own caption.
struct TBarItem {
  std::string command;
  std::string caption;
  std::vector<TBarItem> children;
  bool separator = false;

  bool operator==(const TBarItem&) const = default;
};

struct TBarLayout {
  std::vector<TBarItem> mainMenu;  // the top-level menus
  std::vector<TBarItem> toolBar;   // buttons and separators
  bool operator==(const TBarLayout&) const = default;
};

const TBarLayout& BuiltInLayout();

// The caption an item shows: its own, else its command's.
std::string ItemCaption(const TBarItem& item);

// Depth-first (each item, then its sub-items), the last item whose shown caption
// contains `text`; nullptr when none. How the recent-file anchors are found.
const TBarItem* FindLastItemWithCaption(const std::vector<TBarItem>& items, std::string_view text);

}  // namespace lumora
