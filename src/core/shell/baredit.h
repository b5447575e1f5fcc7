// Editing a bar layout the way the customize dialog does: items are addressed
// by their path (the bar and the index at every level), and every operation
// either leaves a layout that the window can build and the layout file can hold,
// or changes nothing and returns false.
//
// The shape the operations keep:
// - the tool bar is one row of buttons and separators (a button's drop-down is
//   left as it is, never edited here);
// - the main menu bar's top level holds menus only: a command or a separator
//   put there is refused rather than moved somewhere the user did not point at;
// - a menu is an item without a command, or a command item that has sub-items;
//   items go into menus only;
// - at most kMaxBarDepth levels and kMaxBarItems items (separators and
//   sub-items included) in each bar.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/shell/barlayoutfile.h"
#include "core/shell/commandtable.h"

namespace lumora {

// What the layout file accepts when it is read back.
inline constexpr std::size_t kMaxBarDepth = kBarLayoutMaxDepth;
inline constexpr std::size_t kMaxBarItems = kBarLayoutMaxItems;

enum class TBar { MainMenu, ToolBar };

// An item's address: the index in the bar, then in its menu, and so on. As an
// insertion point the last index is the position among its siblings (it may
// equal their number: the end).
struct TBarPath {
  TBar bar = TBar::MainMenu;
  std::vector<std::size_t> indices;
  bool operator==(const TBarPath&) const = default;
};

std::vector<TBarItem>& BarItems(TBarLayout& layout, TBar bar);
const std::vector<TBarItem>& BarItems(const TBarLayout& layout, TBar bar);

// The item at the path; null when the path leads nowhere.
const TBarItem* ItemAt(const TBarLayout& layout, const TBarPath& path);

// Whether items can be put into this item.
bool IsMenuItem(const TBarItem& item);

// Every item of the list and of its sub-items.
std::size_t CountItems(const std::vector<TBarItem>& items);

// The caption as an item may carry it: CR, LF, TAB and NUL taken out.
std::string CleanCaption(std::string_view caption);

bool InsertCommand(TBarLayout& layout, const TBarPath& at, std::string_view command);
bool InsertSeparator(TBarLayout& layout, const TBarPath& at);
// A new empty menu (main menu bar only); its caption is cleaned and must not be empty.
bool InsertMenu(TBarLayout& layout, const TBarPath& at, std::string_view caption);
// `to` is the insertion point as the layout stands before the move. An item is
// never moved into itself or below itself; moving it next to itself is a
// success that changes nothing.
bool MoveItem(TBarLayout& layout, const TBarPath& from, const TBarPath& to);
// Where MoveItem(from, to) puts the item, as the layout stands after the move.
TBarPath PathAfterMove(const TBarPath& from, const TBarPath& to);
// Removes the item with its sub-items.
bool RemoveItem(TBarLayout& layout, const TBarPath& at);
// The item's own caption, cleaned; empty gives a command item back its
// command's caption. A separator has no caption, and a menu without a command
// keeps one.
bool RenameItem(TBarLayout& layout, const TBarPath& at, std::string_view caption);

}  // namespace lumora
