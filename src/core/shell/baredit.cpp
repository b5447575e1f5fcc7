#include "core/shell/baredit.h"

#include <algorithm>
#include <utility>

namespace lumora {

namespace {

// The list that holds the item at `indices` (its siblings); null when a step
// of the way is missing or is no menu.
std::vector<TBarItem>* SiblingsOf(TBarLayout& layout, TBar bar, const std::vector<std::size_t>& indices) {
  if (indices.empty()) return nullptr;
  std::vector<TBarItem>* list = &BarItems(layout, bar);
  for (std::size_t level = 0; level + 1 < indices.size(); ++level) {
    if (indices[level] >= list->size()) return nullptr;
    TBarItem& parent = (*list)[indices[level]];
    if (!IsMenuItem(parent)) return nullptr;
    list = &parent.children;
  }
  return list;
}

TBarItem* MutableItemAt(TBarLayout& layout, const TBarPath& path) {
  std::vector<TBarItem>* list = SiblingsOf(layout, path.bar, path.indices);
  if (!list || path.indices.back() >= list->size()) return nullptr;
  return &(*list)[path.indices.back()];
}

// Levels the item takes: 1 for an item without sub-items.
std::size_t Height(const TBarItem& item) {
  std::size_t below = 0;
  for (const TBarItem& child : item.children) below = std::max(below, Height(child));
  return 1 + below;
}

// Puts `item` at the insertion point when the bar's shape and limits allow it.
bool Place(TBarLayout& layout, const TBarPath& at, TBarItem item) {
  const std::size_t level = at.indices.size();
  if (level == 0) return false;
  if (at.bar == TBar::ToolBar) {
    // One row of buttons: a menu of its own has no place there.
    if (level != 1 || (!item.separator && item.command.empty())) return false;
  } else if (level == 1 && !IsMenuItem(item)) {
    return false;
  }
  if (level + Height(item) - 1 > kMaxBarDepth) return false;
  if (CountItems(BarItems(layout, at.bar)) + CountItems({item}) > kMaxBarItems) return false;
  std::vector<TBarItem>* list = SiblingsOf(layout, at.bar, at.indices);
  if (!list || at.indices.back() > list->size()) return false;
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(at.indices.back()), std::move(item));
  return true;
}

}  // namespace

std::vector<TBarItem>& BarItems(TBarLayout& layout, TBar bar) {
  return bar == TBar::ToolBar ? layout.toolBar : layout.mainMenu;
}

const std::vector<TBarItem>& BarItems(const TBarLayout& layout, TBar bar) {
  return bar == TBar::ToolBar ? layout.toolBar : layout.mainMenu;
}

const TBarItem* ItemAt(const TBarLayout& layout, const TBarPath& path) {
  // The walk does not change anything; one implementation serves both.
  return MutableItemAt(const_cast<TBarLayout&>(layout), path);
}

bool IsMenuItem(const TBarItem& item) { return !item.separator && (item.command.empty() || !item.children.empty()); }

std::size_t CountItems(const std::vector<TBarItem>& items) {
  std::size_t n = items.size();
  for (const TBarItem& item : items) n += CountItems(item.children);
  return n;
}

std::string CleanCaption(std::string_view caption) {
  std::string clean;
  clean.reserve(caption.size());
  for (char c : caption) {
    if (c != '\r' && c != '\n' && c != '\t' && c != '\0') clean += c;
  }
  return clean;
}

bool InsertCommand(TBarLayout& layout, const TBarPath& at, std::string_view command) {
  if (!FindCommand(command)) return false;
  TBarItem item;
  item.command = std::string(command);
  return Place(layout, at, std::move(item));
}

bool InsertSeparator(TBarLayout& layout, const TBarPath& at) {
  TBarItem item;
  item.separator = true;
  return Place(layout, at, std::move(item));
}

bool InsertMenu(TBarLayout& layout, const TBarPath& at, std::string_view caption) {
  if (at.bar != TBar::MainMenu) return false;
  TBarItem item;
  item.caption = CleanCaption(caption);
  if (item.caption.empty()) return false;
  return Place(layout, at, std::move(item));
}

bool MoveItem(TBarLayout& layout, const TBarPath& from, const TBarPath& to) {
  const TBarItem* moving = ItemAt(layout, from);
  if (!moving || to.indices.empty()) return false;
  if (to.bar == from.bar && to.indices.size() > from.indices.size() &&
      std::equal(from.indices.begin(), from.indices.end(), to.indices.begin())) {
    return false;  // into itself or below itself
  }
  if (to.bar == from.bar && to.indices.size() == from.indices.size() &&
      std::equal(from.indices.begin(), from.indices.end() - 1, to.indices.begin()) &&
      (to.indices.back() == from.indices.back() || to.indices.back() == from.indices.back() + 1)) {
    return true;  // next to itself: where it already is
  }
  // On a copy, so that a refused insertion leaves the item where it was.
  TBarLayout edited = layout;
  std::vector<TBarItem>& siblings = *SiblingsOf(edited, from.bar, from.indices);
  TBarItem item = std::move(siblings[from.indices.back()]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from.indices.back()));
  const TBarPath target = PathAfterMove(from, to);
  if (!Place(edited, target, std::move(item))) return false;
  layout = std::move(edited);
  return true;
}

TBarPath PathAfterMove(const TBarPath& from, const TBarPath& to) {
  // Taking the item out shifts its later siblings, and everything below them, up by one.
  TBarPath target = to;
  const std::size_t level = from.indices.empty() ? 0 : from.indices.size() - 1;
  if (to.bar == from.bar && !from.indices.empty() && target.indices.size() > level &&
      std::equal(from.indices.begin(), from.indices.begin() + static_cast<std::ptrdiff_t>(level),
                 target.indices.begin()) &&
      target.indices[level] > from.indices[level]) {
    --target.indices[level];
  }
  return target;
}

bool RemoveItem(TBarLayout& layout, const TBarPath& at) {
  if (!ItemAt(layout, at)) return false;
  std::vector<TBarItem>& siblings = *SiblingsOf(layout, at.bar, at.indices);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(at.indices.back()));
  return true;
}

bool RenameItem(TBarLayout& layout, const TBarPath& at, std::string_view caption) {
  TBarItem* item = MutableItemAt(layout, at);
  if (!item || item->separator) return false;
  std::string clean = CleanCaption(caption);
  if (clean.empty() && item->command.empty()) return false;
  item->caption = std::move(clean);
  return true;
}

}  // namespace lumora
