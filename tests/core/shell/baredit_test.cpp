/*
 * Checks the operations that edit the menu bar and tool bar: insert, move, remove and rename. Each
 * takes a TBarPath, a bar plus one index per level, changes the layout in place and reports
 * success as a bool; a refused edit must leave the layout exactly as it was. The table tests build
 * a new Small() for each case, apply one edit, look at the result through NameAt, and use
 * ReadsBack to make sure no accepted edit yields a layout that the file parser would refuse or
 * change.
 */
#include "core/shell/baredit.h"

#include <gtest/gtest.h>

#include <optional>

namespace lumora {
namespace {

// Leaves the item's own caption empty, so what is displayed comes from the command table.
TBarItem Command(const char* name, std::vector<TBarItem> children = {}) { return {name, "", std::move(children), false}; }
// The reverse of a command: a caption and no command name, which is how the editing code can tell
// the two apart.
TBarItem Menu(const char* caption, std::vector<TBarItem> children = {}) { return {"", caption, std::move(children), false}; }
TBarItem Separator() { return {"", "", {}, true}; }

// Two menus (one with a command that has sub-items) and a short tool bar.
TBarLayout Small() {
  // The main menu comes to 9 items counting separators and sub-items, the tool bar to 3. The count
  // checks further down rest on these numbers.
  TBarLayout l;
  l.mainMenu = {Menu("A", {Command("FileNew"), Separator(), Command("FileOpen")}),
                Menu("B", {Command("InsPhrases", {Command("T1"), Command("T2")}), Command("EditCut")})};
  l.toolBar = {Command("FileNew"), Separator(), Command("EditCopy")};
  return l;
}

TBarPath M(std::vector<std::size_t> i) { return {TBar::MainMenu, std::move(i)}; }
TBarPath T(std::vector<std::size_t> i) { return {TBar::ToolBar, std::move(i)}; }

// The layout file reads back exactly what an edit left.
bool ReadsBack(const TBarLayout& l) {
  // Usage counts and the run number are left empty, so just the layout is put to the test.
  const std::optional<TBarLayoutState> read = ParseBarLayout(BarLayoutText({l, {}, 0}));
  return read && read->layout == l;
}

std::string NameAt(const TBarLayout& l, const TBarPath& p) {
  const TBarItem* item = ItemAt(l, p);
  if (!item) return "<none>";
  if (item->separator) return "-";
  return item->command.empty() ? item->caption : item->command;
}

TEST(BarEdit, AddressesItemsByPath) {
  const TBarLayout l = Small();
  const struct {
    TBarPath path;
    const char* expected;
  } cases[] = {
      {M({0}), "A"},          {M({0, 2}), "FileOpen"},  {M({1, 0, 1}), "T2"},     {T({2}), "EditCopy"},
      {M({0, 1}), "-"},       {M({2}), "<none>"},       {M({0, 3}), "<none>"},   {M({0, 0, 0}), "<none>"},
      {M({}), "<none>"},      {T({0, 0}), "<none>"},    {M({0, 1, 0}), "<none>"},
  };
  // A path leads nowhere when it is empty, when an index is past the end of its level, or when it
  // goes on below an item without children.
  for (const auto& c : cases) EXPECT_EQ(NameAt(l, c.path), c.expected);
}

TEST(BarEdit, InsertsOnlyWhereTheBarsShapeAllows) {
  enum Kind { Cmd, Sep, NewMenu };
  const struct {
    Kind kind;
    // The position the new item is to take, so an index equal to the number of siblings appends.
    // Menu A has three children: {0, 3} is accepted and {0, 4} is not.
    TBarPath at;
    // The menu bar itself accepts neither plain commands nor separators, and the tool bar accepts
    // no menus. A command can be a parent when it already has sub-items, as InsPhrases does and
    // FileNew does not.
    bool ok;
    const char* why;
  } cases[] = {
      {Cmd, M({0, 3}), true, "at the end of a menu"},
      {Cmd, M({1, 0, 0}), true, "into a command's submenu"},
      {Sep, M({0, 0}), true, "separator in a menu"},
      {NewMenu, M({2}), true, "a new menu on the menu bar"},
      {NewMenu, M({0, 1}), true, "a new menu inside a menu"},
      {Cmd, T({3}), true, "a button at the end"},
      {Sep, T({0}), true, "a separator first on the tool bar"},
      {Cmd, M({1}), false, "a command on the menu bar itself"},
      {Sep, M({0}), false, "a separator on the menu bar itself"},
      {Cmd, M({0, 4}), false, "past the end"},
      {Cmd, M({0, 0, 0}), false, "into a command without sub-items"},
      {Cmd, M({0, 1, 0}), false, "into a separator"},
      {Cmd, M({5, 0}), false, "into a missing menu"},
      {Cmd, T({0, 0}), false, "into a button's drop-down"},
      {NewMenu, T({0}), false, "a menu on the tool bar"},
      {Cmd, M({}), false, "no position"},
  };
  for (const auto& c : cases) {
    TBarLayout l = Small();
    bool ok = false;
    switch (c.kind) {
      case Cmd: ok = InsertCommand(l, c.at, "EditPaste"); break;
      case Sep: ok = InsertSeparator(l, c.at); break;
      case NewMenu: ok = InsertMenu(l, c.at, "新しいメニュー"); break;
    }
    EXPECT_EQ(ok, c.ok) << c.why;
    if (ok) {
      EXPECT_EQ(NameAt(l, c.at), c.kind == Cmd ? "EditPaste" : c.kind == Sep ? "-" : "新しいメニュー") << c.why;
      EXPECT_TRUE(ReadsBack(l)) << c.why;
    } else {
      EXPECT_EQ(l, Small()) << c.why;
    }
  }
  TBarLayout l = Small();
  // The position is valid, so the unknown name alone causes the refusal.
  EXPECT_FALSE(InsertCommand(l, M({0, 0}), "NoSuchCommand"));
  EXPECT_FALSE(InsertMenu(l, M({2}), "\r\n\t"));  // nothing left of the caption
  // A new menu is a place for commands at once.
  ASSERT_TRUE(InsertMenu(l, M({2}), "自分\tの"));
  // The tab is dropped from the caption and the rest is kept.
  EXPECT_EQ(ItemAt(l, M({2}))->caption, "自分の");
  EXPECT_TRUE(InsertCommand(l, M({2, 0}), "EditPaste"));
}

TEST(BarEdit, MovesItemsWithinAndBetweenParents) {
  const struct {
    // Both paths are read against the layout before the move. Taking FileNew from {0, 0} to {0, 3}
    // therefore leaves it at {0, 2}, because its removal shifts the later siblings down by one.
    TBarPath from, to;
    bool ok;
    std::vector<std::pair<TBarPath, const char*>> after;
    const char* why;
  } cases[] = {
      {M({0, 0}), M({0, 3}), true, {{M({0, 0}), "-"}, {M({0, 2}), "FileNew"}}, "forward in its menu"},
      {M({0, 2}), M({0, 0}), true, {{M({0, 0}), "FileOpen"}, {M({0, 1}), "FileNew"}}, "backward in its menu"},
      {M({0, 0}), M({0, 1}), true, {{M({0, 0}), "FileNew"}}, "next to itself"},
      {M({0, 0}), M({1, 0, 1}), true, {{M({0, 0}), "-"}, {M({1, 0, 1}), "FileNew"}}, "into another submenu"},
      {M({1, 0, 0}), M({0, 0}), true, {{M({0, 0}), "T1"}, {M({1, 0, 0}), "T2"}}, "out of a submenu"},
      {M({0}), M({2}), true, {{M({0}), "B"}, {M({1}), "A"}}, "a menu to the end of the bar"},
      {M({0}), M({1, 2}), true, {{M({0}), "B"}, {M({0, 2}), "A"}, {M({0, 2, 2}), "FileOpen"}},
       "a menu into another, with its items"},
      {M({1, 0}), M({0}), true, {{M({0}), "InsPhrases"}, {M({0, 1}), "T2"}}, "a submenu up to the bar"},
      {T({0}), T({3}), true, {{T({0}), "-"}, {T({2}), "FileNew"}}, "a button to the end"},
      {T({2}), M({0, 0}), true, {{M({0, 0}), "EditCopy"}, {T({2}), "<none>"}}, "a button into a menu"},
      {M({0, 2}), T({0}), true, {{T({0}), "FileOpen"}, {M({0, 2}), "<none>"}}, "a menu item onto the tool bar"},
      {M({1}), M({1, 0}), false, {}, "into itself"},
      {M({1}), M({1, 0, 1}), false, {}, "below itself"},
      {M({0, 2}), M({0}), false, {}, "a command to the bar itself"},
      {M({0, 1}), M({2}), false, {}, "a separator to the bar itself"},
      {M({0}), T({0}), false, {}, "a menu onto the tool bar"},
      {M({1, 0}), T({0}), true, {{T({0}), "InsPhrases"}, {T({0, 1}), "T2"}}, "a command keeps its drop-down"},
      {M({0, 0}), M({0, 2, 0}), false, {}, "into a command without sub-items"},
      {M({3}), M({0}), false, {}, "from nowhere"},
      {M({0, 0}), M({0, 9}), false, {}, "past the end"},
  };
  for (const auto& c : cases) {
    TBarLayout l = Small();
    // Read before the move, since afterwards another item may stand at that path.
    const std::string moved = NameAt(l, c.from);
    EXPECT_EQ(MoveItem(l, c.from, c.to), c.ok) << c.why;
    if (c.ok) {
      // PathAfterMove makes the same correction for the removed item, at whichever level it
      // applies. Moving menu A from {0} to {1, 2} turns B into menu 0, so A is found at {0, 2}.
      EXPECT_EQ(NameAt(l, PathAfterMove(c.from, c.to)), moved) << c.why;
      EXPECT_TRUE(ReadsBack(l)) << c.why;
    } else {
      EXPECT_EQ(l, Small()) << c.why;
    }
    // Whether accepted or refused, a move must neither lose nor duplicate items: the total stays
    // at 9 + 3 = 12, sub-items included.
    EXPECT_EQ(CountItems(l.mainMenu) + CountItems(l.toolBar), CountItems(Small().mainMenu) + 3u) << c.why;
    for (const auto& [path, name] : c.after) EXPECT_EQ(NameAt(l, path), name) << c.why;
  }
  // The only item of a submenu moved next to itself stays.
  TBarLayout l;
  l.mainMenu = {Menu("A", {Command("KcodeSJIS", {Command("KCodeEUC")})})};
  const TBarLayout before = l;
  // A command without sub-items is no valid parent. Taking KCodeEUC out before checking the target
  // would empty KcodeSJIS and make this move fail.
  EXPECT_TRUE(MoveItem(l, M({0, 0, 0}), M({0, 0, 1})));
  EXPECT_EQ(l, before);
}

TEST(BarEdit, RemovesItemsWithTheirSubItems) {
  TBarLayout l = Small();
  ASSERT_TRUE(RemoveItem(l, M({1, 0})));
  EXPECT_EQ(NameAt(l, M({1, 0})), "EditCut");
  // InsPhrases takes T1 and T2 with it, so 9 items become 6.
  EXPECT_EQ(CountItems(l.mainMenu), 6u);
  // Menu B has one child left, so index 1 is now past its end.
  EXPECT_FALSE(RemoveItem(l, M({1, 1})));
  EXPECT_FALSE(RemoveItem(l, T({})));
  ASSERT_TRUE(RemoveItem(l, M({0})));
  EXPECT_EQ(NameAt(l, M({0})), "B");

  // The recent-file anchor goes with the item that carried it.
  TBarLayout builtIn = BuiltInLayout();
  // Makes sure the caption is there to begin with; otherwise the nullptr check after the removal
  // would prove nothing.
  ASSERT_NE(FindLastItemWithCaption(builtIn.mainMenu, "開きなおす"), nullptr);
  ASSERT_EQ(NameAt(builtIn, M({0, 2})), "FileReopen");
  ASSERT_TRUE(RemoveItem(builtIn, M({0, 2})));
  EXPECT_EQ(FindLastItemWithCaption(builtIn.mainMenu, "開きなおす"), nullptr);
}

TEST(BarEdit, RenamesWithACleanCaption) {
  TBarLayout l = Small();
  // Passed as a plain literal, the text ends at the \0 and the x is never seen. That is why the
  // next case puts its NUL into a std::string.
  ASSERT_TRUE(RenameItem(l, M({0, 2}), "開\r\nく(&K)\t\0x"));
  EXPECT_TRUE(ReadsBack(l));
  EXPECT_EQ(ItemAt(l, M({0, 2}))->caption, "開く(&K)");
  EXPECT_EQ(ItemCaption(*ItemAt(l, M({0, 2}))), "開く(&K)");
  std::string withNul = "a";
  withNul += '\0';
  withNul += "b";
  // Here the NUL is inside the string's length and has to be removed like the other control
  // characters, without cutting off the b.
  ASSERT_TRUE(RenameItem(l, M({0, 2}), withNul));
  EXPECT_EQ(ItemAt(l, M({0, 2}))->caption, "ab");
  // Empty: the command's own caption again.
  ASSERT_TRUE(RenameItem(l, M({0, 2}), "\n"));
  EXPECT_EQ(ItemAt(l, M({0, 2}))->caption, "");
  EXPECT_EQ(ItemCaption(*ItemAt(l, M({0, 2}))), FindCommand("FileOpen")->caption);
  ASSERT_TRUE(RenameItem(l, M({1}), "Bの次"));
  EXPECT_EQ(NameAt(l, M({1})), "Bの次");
  const TBarLayout before = l;
  EXPECT_FALSE(RenameItem(l, M({1}), ""));  // a menu without a command keeps a caption
  EXPECT_FALSE(RenameItem(l, M({0, 1}), "x"));  // a separator has none
  EXPECT_FALSE(RenameItem(l, M({7}), "x"));
  EXPECT_EQ(l, before);
}

TEST(BarEdit, KeepsTheDepthAndCountLimits) {
  // Menus nested down to the deepest level the layout may have.
  TBarLayout l;
  // Holds one index per level, so its length is the level of the item being added.
  std::vector<std::size_t> path = {0};
  ASSERT_TRUE(InsertMenu(l, M(path), "1"));
  for (std::size_t level = 2; level <= kMaxBarDepth; ++level) {
    path.push_back(0);
    ASSERT_TRUE(InsertMenu(l, M(path), std::to_string(level))) << level;
  }
  // One index more than the deepest level allowed, so even a single command is refused here.
  path.push_back(0);
  EXPECT_FALSE(InsertCommand(l, M(path), "FileNew"));
  path.pop_back();
  path.pop_back();
  path.push_back(1);  // beside the deepest menu: still within the limit
  EXPECT_TRUE(InsertCommand(l, M(path), "FileNew"));
  EXPECT_TRUE(ReadsBack(l));
  // Three levels of menu fit from the sixth level down, not from the seventh.
  l.mainMenu.push_back(Menu("x", {Menu("y", {Command("FileNew")})}));
  // The moved menu is three levels high. With seven indexes it would fill levels 7, 8 and 9, with
  // six it fills 6, 7 and 8: the height of the moved item counts, not just the level of the
  // target.
  EXPECT_FALSE(MoveItem(l, M({1}), M(std::vector<std::size_t>(7, 0))));
  EXPECT_TRUE(MoveItem(l, M({1}), M(std::vector<std::size_t>(6, 0))));
  EXPECT_TRUE(ReadsBack(l));

  TBarLayout full;
  // Filled directly instead of by inserts, which brings the bar exactly to its limit.
  full.toolBar.assign(kMaxBarItems, Command("EditCopy"));
  full.mainMenu = {Menu("A", {Command("FileNew")})};
  EXPECT_FALSE(InsertCommand(full, T({0}), "FileNew"));
  EXPECT_FALSE(InsertSeparator(full, T({kMaxBarItems})));
  EXPECT_FALSE(MoveItem(full, M({0, 0}), T({0})));  // into the full bar
  EXPECT_TRUE(MoveItem(full, T({0}), T({5})));       // within it
  // The limit applies to each bar separately: this layout reads back although the two bars
  // together hold kMaxBarItems + 2 items.
  EXPECT_TRUE(ReadsBack(full));
  EXPECT_TRUE(MoveItem(full, T({0}), M({0, 0})));    // out of it
  // The move before this freed one place, so an insert that was refused above now succeeds.
  EXPECT_TRUE(InsertCommand(full, T({0}), "FileNew"));
}

}  // namespace
}  // namespace lumora
