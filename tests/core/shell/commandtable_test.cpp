/*
 * Checks the fixed table of commands and the built-in menu and tool bar layout that refers to it
 * by command name. The table tests look at totals, unique names and the values of chosen rows. The
 * layout tests walk the tree of TBarItem, where an item is a separator, a command or a submenu,
 * and resolve captions through ItemCaption, which falls back on the table. Positions in the menus
 * are written out as indices, so moving an entry in the layout means changing them here too.
 */
#include "core/shell/commandtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace lumora {
namespace {

// A new command has to be entered in three places here: the total of 211, the number for its
// category and, if it is not in the menus, the list of exceptions in BuiltInBars. The numbers per
// category add up to the total.
TEST(CommandTable, HoldsEveryCommandOnceInItsCategory) {
  const auto table = CommandTable();
  ASSERT_EQ(table.size(), 211u);
  std::set<std::string> names;
  std::map<std::string, int> perCategory;
  const auto categories = CommandCategories();
  ASSERT_EQ(categories.size(), 15u);
  for (const TCommandSpec& c : table) {
    // insert reports false in second when the name is already there, which is how a duplicate is
    // found.
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    EXPECT_NE(std::find(categories.begin(), categories.end(), c.category), categories.end()) << c.name;
    EXPECT_FALSE(c.caption.empty()) << c.name;
    EXPECT_FALSE(c.hint.empty()) << c.name;
    // This compares addresses, so FindCommand must return the entry of the table itself and not a
    // copy. The loop has to take c by reference for the same reason.
    EXPECT_EQ(FindCommand(c.name), &c);
    ++perCategory[c.category];
  }
  EXPECT_EQ(FindCommand("Wnd1"), nullptr);  // the running-copies entries are not in the table
  EXPECT_EQ(FindCommand("MRUListItem"), nullptr);
  const std::map<std::string, int> expected = {
      {"ファイル", 19}, {"編集", 41},     {"検索", 9},   {"表示", 20},   {"文字サイズ", 13},
      {"挿入", 5},      {"ツール", 10},   {"外部ツール", 8}, {"ウィンドウ", 11}, {"ヘルプ", 5},
      {"定型句", 32},   {"漢字コード", 5}, {"行番号", 3}, {"ブックマーク", 22}, {"カーソル移動", 8}};
  EXPECT_EQ(perCategory, expected);
}

TEST(CommandTable, FamiliesAndFlagsFollowTheirRules) {
  // One expected row of the table. The rows are chosen to cover each rule once or at its limits,
  // for example the first and last font size.
  struct Case {
    const char* name;
    const char* caption;
    const char* key;
    int tag;
    bool checkable, checked;
    int group;
    bool disabled;
  } cases[] = {
      {"FileNew", "新規作成(&N)", "Ctrl+N", 0, false, false, 0, false},
      {"ReloadwithChar", "コード指定再読み込み", "", 0, false, false, 0, true},
      {"ToUpperCase", "大文字に", "", 5, false, false, 0, false},
      {"ToLowerCase", "小文字に", "", 4, false, false, 0, false},
      {"IMEPADsound", "IME音声入力(&O)", "", 6, false, false, 0, false},
      {"BackSearch", "後方再検索(&Y)", "Shift+F3", 0, false, false, 0, false},
      {"mnuInternetSearch", "キーワードを検索エンジンで検索", "Ctrl+E", 0, false, false, 0, true},
      {"ShowStatusBar", "ステータスバーの表示", "", 0, true, true, 0, false},
      {"FStandard", "Standard", "", 0, true, true, 1, false},
      {"FCPP", "C/C++", "", 0, true, false, 1, false},
      {"BKColBlue", "ブルー", "", 2, true, false, 3, false},
      {"FntSize01", "Size 1", "", 1, false, false, 0, false},
      {"FntSize40", "Size40", "", 40, false, false, 0, false},
      {"SizeSmaller", "小さくする（&S)", "Ctrl+P", 0, false, false, 0, false},
      {"Tool7", "外部ツール７", "", 7, false, false, 0, false},
      {"WndBeforeLumora", "前のルモラ", "Ctrl+Shift+Tab", 0, false, false, 0, false},
      {"WndTransparent", "半透明にする", "", 0, true, false, 0, false},
      {"T30", "T30", "", 0, false, false, 0, false},
      {"KCodeUTF8", "KCodeUTF8", "", 4, false, false, 0, false},
      {"LLiteral", "行番号実際行", "", 2, true, false, 4, false},
      {"BookMark10", "しおり09", "Ctrl+Shift+9", 9, false, false, 0, false},
      {"Jump01", "しおり00に移動", "Ctrl+0", 0, false, false, 0, false},
  };
  // Numbers in names, tags and captions need not agree: BookMark10 has tag 9, key Ctrl+Shift+9 and
  // the caption number 09, because the names count from 01 and the bookmarks from 00. A font size
  // below ten is padded with a blank, "Size 1" beside "Size40". In radio group 1, FStandard starts
  // checked and FCPP does not.
  for (const Case& c : cases) {
    const TCommandSpec* s = FindCommand(c.name);
    // A missing command ends the test here, since the checks below would read through a null
    // pointer.
    ASSERT_TRUE(s) << c.name;
    EXPECT_EQ(s->caption, c.caption) << c.name;
    EXPECT_EQ(s->key, c.key) << c.name;
    EXPECT_EQ(s->tag, c.tag) << c.name;
    EXPECT_EQ(s->checkable, c.checkable) << c.name;
    EXPECT_EQ(s->checked, c.checked) << c.name;
    EXPECT_EQ(s->radioGroup, c.group) << c.name;
    EXPECT_EQ(s->initiallyDisabled, c.disabled) << c.name;
  }
  // Hints: the caption without its accelerator, unless the command says more.
  EXPECT_EQ(FindCommand("FileOpen")->hint, "開く");
  // These two hints say more than the caption and are stored with the command.
  EXPECT_EQ(FindCommand("ToSpaceCRLF")->hint, "スペースを改行にします。ソートすれば，一覧表。");
  EXPECT_EQ(FindCommand("EditBoxMode")->hint, "文章をブロックで範囲指定する");
}

TEST(CommandTable, Accelerators) {
  const struct {
    const char* caption;
    char letter;
    const char* without;
    const char* with;
  } cases[] = {
      {"新規作成(&N)", 'Y', "新規作成", "新規作成(&Y)"},
      {"小さくする（&S)", 'Z', "小さくする", "小さくする(&Z)"},
      {"漢字/改行コード指定保存", 'V', "漢字/改行コード指定保存", "漢字/改行コード指定保存(&V)"},
      {"逆配列(鏡文字)に", 'I', "逆配列(鏡文字)に", "逆配列(鏡文字)に(&I)"},
      {"&File", 'F', "File", "File(&F)"},
      {"A&&B", 'X', "A&B", "A&B(&X)"},
  };
  // An old accelerator is removed before the new one is appended, even with a full-width opening
  // bracket. Brackets without & are ordinary text and stay. In "&File" only the mark goes, and a
  // doubled && stands for one real ampersand.
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutAccelerator(c.caption), c.without) << c.caption;
    EXPECT_EQ(WithAccelerator(c.caption, c.letter), c.with) << c.caption;
  }
}

// Turns one level of a menu into a list that can be compared: "-" for a separator, the caption for
// an item without a command, the command name otherwise. Children are not entered.
std::vector<std::string> Shown(const std::vector<TBarItem>& items) {
  std::vector<std::string> out;
  for (const TBarItem& i : items) out.push_back(i.separator ? "-" : i.command.empty() ? ItemCaption(i) : i.command);
  return out;
}

TEST(CommandTable, BuiltInBars) {
  const TBarLayout& l = BuiltInLayout();
  EXPECT_EQ(Shown(l.mainMenu), (std::vector<std::string>{"ファイル(&F)", "編集(&E)", "検索(&S)", "表示(&I)", "ツール(&Z)",
                                                          "外部ツール(&Y)", "ウィンドウ(&X)", "ヘルプ(&H)"}));
  const auto& file = l.mainMenu[0].children;
  EXPECT_EQ(Shown(file), (std::vector<std::string>{"FileNew", "FileOpen", "FileReopen", "ReloadwithChar", "FileClose",
                                                   "ImportFileFromOtherType", "EditSave", "FileSaveAs",
                                                   "FileSaveSpecifyKCode", "-", "FilePrint", "FilePrintPreview",
                                                   "FileExportPdf", "PrintOut", "CloseEditor", "-",
                                                   "OpenMyDocment", "OpenRecentFile"}));
  // The layout gives this item its own caption, so the letter is Y here although the table says N.
  EXPECT_EQ(ItemCaption(file[0]), "新規作成(&Y)");
  EXPECT_EQ(ItemCaption(file[1]), "開く(&O)");  // no caption of its own
  EXPECT_EQ(Shown(file[3].children),
            (std::vector<std::string>{"KcodeSJIS", "KCodeUnicodeLE", "KCodeEUC", "KCodeUTF8", "KCodeJIS"}));
  // The accelerator letter keeps the case in which the layout gives it.
  EXPECT_EQ(ItemCaption(file[3].children[2]), "KCodeEUC(&o)");
  // Nested submenus: the phrases' "その他" and the sizes under 数値指定.
  const TBarItem& phrases = l.mainMenu[1].children[0];
  // Must hold before the indices 16 and 18 are used, so a shorter menu stops the test instead of
  // reading past the end.
  ASSERT_EQ(phrases.children.size(), 19u);
  EXPECT_EQ(phrases.children[16].command, "Sonota");
  EXPECT_EQ(ItemCaption(phrases.children[18]), "定型句ファイルを編集(&E)");
  EXPECT_EQ(phrases.children[16].children.size(), 14u);
  EXPECT_EQ(ItemCaption(phrases.children[16].children[1]), "T18(&1)");
  const TBarItem& sizes = l.mainMenu[3].children[4];
  ASSERT_EQ(sizes.command, "LetterSize");
  EXPECT_EQ(sizes.children[3].children.size(), 10u);
  EXPECT_EQ(ItemCaption(l.mainMenu[2].children[5]), "キーワードを検索エンジンで検索(&U)");

  // Every command of the table but the keyboard-only ones sits in the menus.
  std::set<std::string> inMenus;
  // A lambda cannot name itself, so it receives itself as self. The stated return type is needed
  // because the body calls self before a type could be deduced.
  auto collect = [&](auto&& self, const std::vector<TBarItem>& items) -> void {
    for (const TBarItem& i : items) {
      // Items without a command are passed over, but their children are still visited.
      if (!i.command.empty()) inMenus.insert(i.command);
      self(self, i.children);
    }
  };
  collect(collect, l.mainMenu);
  std::set<std::string> missing;
  for (const TCommandSpec& c : CommandTable()) {
    if (!inMenus.count(c.name)) missing.insert(c.name);
  }
  // An exact comparison works both ways: a command left out of the menus fails the test, and so
  // does a listed one that is added to them.
  EXPECT_EQ(missing, (std::set<std::string>{"ChangeParser", "InsertCRCF", "InsertTab",
                                            "CaretUp", "CaretDown", "CaretLeft", "CaretRight", "CaretTop", "CaretTail",
                                            "CaretFileTop", "CaretFileEnd"}));

  // The order and the separators are part of the check, so moving a button fails it as well.
  EXPECT_EQ(Shown(l.toolBar),
            (std::vector<std::string>{"FileNew", "EditSave", "FileOpen", "EditCut", "EditCopy", "EditPaste", "EditUndo",
                                      "EditRedo", "InsPhrases", "DocumentInfo", "-", "SizeLarger", "SizeSmaller", "-",
                                      "IMEPADdefault", "CodePanelOnOFF", "ToolPanelOnOff", "-", "mnuInstantIndex",
                                      "mnuGogunHosoku", "mnuFileGrep", "mnuIkkatu", "-", "IEBrowse", "NEBrowse", "-",
                                      "InsertDate", "InsertTime", "InsertCalendar", "-", "GoToHomepage"}));
}

TEST(CommandTable, AnchorsAreTheLastMatchDepthFirst) {
  const TBarLayout& l = BuiltInLayout();
  const TBarItem* reopen = FindLastItemWithCaption(l.mainMenu, "開きなおす");
  // The result points into the layout and is null when nothing matches, so it is checked before
  // use.
  ASSERT_TRUE(reopen);
  EXPECT_EQ(reopen->command, "FileReopen");
  const TBarItem* open = FindLastItemWithCaption(l.toolBar, "開く");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->command, "FileOpen");
  EXPECT_EQ(FindLastItemWithCaption(l.mainMenu, "起動中のルモラ")->command, "WndOtherLumoras");
  // In the menu "開く" also matches the two open commands at the end of the file menu.
  EXPECT_EQ(FindLastItemWithCaption(l.mainMenu, "開く")->command, "OpenRecentFile");
  // A sub-item found deeper but earlier loses to a later item.
  std::vector<TBarItem> items(2);
  // The search visits a parent, then its children, then the next sibling, and keeps the last
  // caption that contains the text. With "x" in second place the nested "b開く" is the last match;
  // once that caption becomes "c開く", it comes later and wins.
  items[0].caption = "a開く";
  items[0].children.resize(1);
  items[0].children[0].caption = "b開く";
  items[1].caption = "x";
  EXPECT_EQ(FindLastItemWithCaption(items, "開く")->caption, "b開く");
  items[1].caption = "c開く";
  EXPECT_EQ(FindLastItemWithCaption(items, "開く")->caption, "c開く");
  EXPECT_EQ(FindLastItemWithCaption(items, "none"), nullptr);
}

}  // namespace
}  // namespace lumora
