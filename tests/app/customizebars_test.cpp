// The menu customisation dialog on a real window: drops go through the trees'
// and the list's own models with their own mime data, as a mouse drag would.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <memory>

#include "app/shell/customizebars.h"
#include "app/shell/lumoraeditor.h"
#include "app/shell/menulayout.h"
#include "scripteddialogs.h"
#include "windowtest.h"

using namespace lumora;
using namespace lumora::app;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class TScriptedCustomize : public TCustomizeDialogs {
 public:
  QList<std::optional<QString>> answers;
  QStringList shown;
  std::optional<QString> AskCaption(QWidget*, const QString& current) override {
    shown << current;
    return answers.isEmpty() ? std::nullopt : answers.takeFirst();
  }
};

QMenu* TopMenu(QMenuBar* bar, const QString& caption) {
  for (QAction* a : bar->actions()) {
    if (a->text() == caption) return a->menu();
  }
  return nullptr;
}

QStringList Texts(const QList<QAction*>& actions) {
  QStringList texts;
  for (QAction* a : actions) texts << (a->isSeparator() ? QString("-") : a->text());
  return texts;
}

// The model index of a tree row by its row numbers.
QModelIndex IndexAt(QTreeWidget* tree, std::initializer_list<int> rows) {
  QModelIndex index;
  for (int row : rows) index = tree->model()->index(row, 0, index);
  return index;
}

int TopRow(QTreeWidget* tree, const QString& text) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    if (tree->topLevelItem(i)->text(0) == text) return i;
  }
  return -1;
}

// The list's drag data for the command of that name (its category shown first).
std::unique_ptr<QMimeData> CommandDrag(TCustomizeBarsDialog* d, const char* category, const char* name) {
  const auto found = d->lbCategories->findItems(U(category), Qt::MatchExactly);
  if (found.isEmpty()) return nullptr;
  d->lbCategories->setCurrentItem(found.first());
  for (int i = 0; i < d->lbCommands->count(); ++i) {
    if (d->lbCommands->item(i)->data(Qt::UserRole).toString() == name) {
      return std::unique_ptr<QMimeData>(d->lbCommands->model()->mimeData({d->lbCommands->model()->index(i, 0)}));
    }
  }
  return nullptr;
}

// A tree's own drag data for one of its rows.
std::unique_ptr<QMimeData> ItemDrag(QTreeWidget* tree, const QModelIndex& index) {
  return std::unique_ptr<QMimeData>(tree->model()->mimeData({index}));
}

bool Drop(QTreeWidget* tree, const QMimeData* mime, const QModelIndex& parent, int row) {
  return tree->model()->dropMimeData(mime, Qt::CopyAction, row, row < 0 ? -1 : 0, parent);
}

}  // namespace

class CustomizeBarsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    UseTestFolders(*dir_);
    dialogs_ = std::make_unique<TScriptedDialogs>();
    customize_ = std::make_unique<TScriptedCustomize>();
    TDialogSeams seams = dialogs_->Seams();
    seams.customize = customize_.get();
    window_ = std::make_unique<TLumoraEditor>(QStringList(), seams);
    QVERIFY(ShowActive(*window_));
  }
  void cleanup() {
    window_.reset();
    dialogs_.reset();
    customize_.reset();
    dir_.reset();
  }

  void theCommandOpensOneNonModalDialogAboveTheWindow() {
    TLumoraEditor& w = *window_;
    QAction* command = w.Action("CustomizeActionBars1");
    QVERIFY(command->isEnabled());
    QVERIFY(!command->property(kPlaceholderProperty).toBool());
    QCOMPARE(command->shortcut(), QKeySequence("Ctrl+U"));
    QVERIFY(!command->statusTip().isEmpty());
    QVERIFY(!w.CustomizeBars());
    QTest::keyClick(&w, Qt::Key_U, Qt::ControlModifier);
    TCustomizeBarsDialog* d = w.CustomizeBars();
    QVERIFY(d);
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QCOMPARE(d->windowTitle(), U("カスタマイズ"));
    QCOMPARE(d->parentWidget(), &w);
    QVERIFY(!d->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    // The window's commands still run while it is open.
    w.Action("ShowStatusBar")->trigger();
    QVERIFY(w.statusBar()->isHidden());
    // The categories in table order, each with its commands (caption without accelerator, hint).
    QCOMPARE(d->lbCategories->count(), 15);
    QCOMPARE(d->lbCategories->item(1)->text(), U("編集"));
    d->lbCategories->setCurrentRow(0);
    QCOMPARE(d->lbCommands->item(1)->text(), U("開く"));
    QCOMPARE(d->lbCommands->item(1)->toolTip(), w.Action("FileOpen")->statusTip());
    QCOMPARE(d->tabBars->tabText(0), U("メニューバー"));
    QCOMPARE(d->tabBars->tabText(1), U("ツールバー"));
    QCOMPARE(d->tvMenuBar->topLevelItemCount(), 8);
    QCOMPARE(d->tvToolBar->topLevelItemCount(), 31);
    // Asked again: the same dialog.
    command->trigger();
    QCOMPARE(w.CustomizeBars(), d);
    d->btnClose->click();
    QTRY_VERIFY(!w.CustomizeBars());
  }

  void aDroppedCommandAppearsInTheBarsAndRuns() {
    TLumoraEditor& w = *window_;
    w.ShowCustomizeBars();
    TCustomizeBarsDialog* d = w.CustomizeBars();
    QTreeWidget* menus = d->tvMenuBar;
    const int help = TopRow(menus, U("ヘルプ(&H)"));
    QVERIFY(help >= 0);
    auto mime = CommandDrag(d, "表示", "ShowStatusBar");
    QVERIFY(mime);
    QVERIFY(Drop(menus, mime.get(), IndexAt(menus, {help}), 1));
    QMenu* helpMenu = TopMenu(w.menuBar(), U("ヘルプ(&H)"));
    QVERIFY(helpMenu);
    QAction* item = helpMenu->actions().at(1);
    QCOMPARE(item->text(), w.Action("ShowStatusBar")->text());
    item->trigger();
    QVERIFY(w.statusBar()->isHidden());
    QCOMPARE(w.BarLayout(), d->Layout());
    QCOMPARE(menus->currentItem()->text(0), item->text());

    // Dropped onto a command: after it. On the tool bar: a button.
    mime = CommandDrag(d, "編集", "SelectAll");
    QVERIFY(Drop(menus, mime.get(), IndexAt(menus, {help, 0}), -1));
    QCOMPARE(TopMenu(w.menuBar(), U("ヘルプ(&H)"))->actions().at(1), w.Action("SelectAll"));
    QVERIFY(Drop(d->tvToolBar, mime.get(), QModelIndex(), 0));
    QCOMPARE(w.findChild<QToolBar*>("ActionToolBar1")->actions().first(), w.Action("SelectAll"));

    // The menu bar itself holds menus only.
    const TBarLayout before = w.BarLayout();
    QVERIFY(!Drop(menus, mime.get(), QModelIndex(), 0));
    QCOMPARE(w.BarLayout(), before);
    QCOMPARE(w.menuBar()->actions().size(), 8);
  }

  void itemsMoveAndGoAway() {
    TLumoraEditor& w = *window_;
    w.ShowCustomizeBars();
    TCustomizeBarsDialog* d = w.CustomizeBars();
    QTreeWidget* menus = d->tvMenuBar;
    const int help = TopRow(menus, U("ヘルプ(&H)"));
    const QStringList helpBefore = Texts(TopMenu(w.menuBar(), U("ヘルプ(&H)"))->actions());
    // The last item of the help menu to its top.
    const int last = menus->topLevelItem(help)->childCount() - 1;
    auto mime = ItemDrag(menus, IndexAt(menus, {help, last}));
    QVERIFY(Drop(menus, mime.get(), IndexAt(menus, {help}), 0));
    QStringList expected = helpBefore;
    expected.prepend(expected.takeLast());
    QCOMPARE(Texts(TopMenu(w.menuBar(), U("ヘルプ(&H)"))->actions()), expected);

    // A whole menu into another one, with its items; never into itself.
    const int tools = TopRow(menus, U("外部ツール(&Y)"));
    mime = ItemDrag(menus, IndexAt(menus, {tools}));
    QVERIFY(!Drop(menus, mime.get(), IndexAt(menus, {tools}), 0));
    // The same path from another dialog (another copy's) moves nothing here.
    QMimeData foreign;
    foreign.setData(kBarItemMimeType, "1-1 " + mime->data(kBarItemMimeType).split(' ').last());
    QVERIFY(!Drop(menus, &foreign, IndexAt(menus, {help}), -1));
    QCOMPARE(w.menuBar()->actions().size(), 8);
    QVERIFY(Drop(menus, mime.get(), IndexAt(menus, {help}), -1));
    QCOMPARE(w.menuBar()->actions().size(), 7);
    QMenu* helpMenu = TopMenu(w.menuBar(), U("ヘルプ(&H)"));
    QMenu* moved = helpMenu->actions().last()->menu();
    QVERIFY(moved);
    QCOMPARE(moved->title(), U("外部ツール(&Y)"));
    QCOMPARE(moved->actions().size(), 8);

    // A tool bar button to the end of its bar.
    QTreeWidget* buttons = d->tvToolBar;
    auto* bar = w.findChild<QToolBar*>("ActionToolBar1");
    QAction* first = bar->actions().first();
    mime = ItemDrag(buttons, IndexAt(buttons, {0}));
    QVERIFY(Drop(buttons, mime.get(), QModelIndex(), buttons->topLevelItemCount()));
    QCOMPARE(bar->actions().last(), first);
    // And from the tool bar into a menu.
    const int view = TopRow(menus, U("表示(&I)"));
    mime = ItemDrag(buttons, IndexAt(buttons, {buttons->topLevelItemCount() - 1}));
    QVERIFY(Drop(menus, mime.get(), IndexAt(menus, {view}), 0));
    QCOMPARE(TopMenu(w.menuBar(), U("表示(&I)"))->actions().first(), first);
    QVERIFY(!bar->actions().contains(first));

    // 削除 takes the selected item with its sub-items.
    d->tabBars->setCurrentWidget(menus);
    menus->setCurrentItem(menus->topLevelItem(TopRow(menus, U("ヘルプ(&H)"))));
    QVERIFY(d->btnDelete->isEnabled());
    d->btnDelete->click();
    QCOMPARE(w.menuBar()->actions().size(), 6);
    QVERIFY(!TopMenu(w.menuBar(), U("ヘルプ(&H)")));
    QCOMPARE(menus->topLevelItemCount(), 6);
  }

  void removingTheReopenItemLeavesNoRecentFileMenu() {
    TLumoraEditor& w = *window_;
    auto* layout = w.findChild<TMenuLayout*>();
    QVERIFY(layout->ReopenMenu());
    w.ShowCustomizeBars();
    TCustomizeBarsDialog* d = w.CustomizeBars();
    QTreeWidget* menus = d->tvMenuBar;
    QTreeWidgetItem* file = menus->topLevelItem(TopRow(menus, U("ファイル(&F)")));
    QTreeWidgetItem* reopen = file->child(2);
    QCOMPARE(reopen->text(0), U("開きなおす(&Z)"));
    menus->setCurrentItem(reopen);
    d->btnDelete->click();
    QVERIFY(!layout->ReopenMenu());
    QVERIFY(layout->OpenButtonMenu());  // the tool bar's anchor is another item
    // The item after it is selected now.
    QCOMPARE(menus->currentItem()->text(0), U("コード指定再読み込み(&W)"));
  }

  void renamingGivesAnItemItsOwnCaption() {
    TLumoraEditor& w = *window_;
    w.ShowCustomizeBars();
    TCustomizeBarsDialog* d = w.CustomizeBars();
    QTreeWidget* menus = d->tvMenuBar;
    const int view = TopRow(menus, U("表示(&I)"));
    QTreeWidgetItem* statusItem = menus->topLevelItem(view)->child(2);
    menus->setCurrentItem(statusItem);
    customize_->answers = {U("状態行\r\nを出す(&J)\t")};
    d->btnRename->click();
    QCOMPARE(customize_->shown.last(), U("ステータスバーの表示(&Z)"));
    QMenu* viewMenu = TopMenu(w.menuBar(), U("表示(&I)"));
    QAction* item = viewMenu->actions().at(2);
    QCOMPARE(item->text(), U("状態行を出す(&J)"));
    item->trigger();  // still its command
    QVERIFY(w.statusBar()->isHidden());

    // Cancelled: nothing changes. Empty: the command's own caption again.
    const TBarLayout before = w.BarLayout();
    customize_->answers = {std::nullopt};
    d->btnRename->click();
    QCOMPARE(w.BarLayout(), before);
    customize_->answers = {QString()};
    d->btnRename->click();
    QCOMPARE(TopMenu(w.menuBar(), U("表示(&I)"))->actions().at(2), w.Action("ShowStatusBar"));

    // A menu of the bar is renamed the same way.
    menus->setCurrentItem(menus->topLevelItem(view));
    customize_->answers = {U("見る(&M)")};
    d->btnRename->click();
    QVERIFY(TopMenu(w.menuBar(), U("見る(&M)")));
    // A separator has no caption to change.
    menus->setCurrentItem(menus->topLevelItem(view)->child(3));
    QCOMPARE(menus->currentItem()->data(0, Qt::AccessibleTextRole).toString(), U("区切り線"));
    QVERIFY(!d->btnRename->isEnabled());
  }

  void newMenusAndSeparators() {
    TLumoraEditor& w = *window_;
    w.ShowCustomizeBars();
    TCustomizeBarsDialog* d = w.CustomizeBars();
    QTreeWidget* menus = d->tvMenuBar;
    menus->setCurrentItem(menus->topLevelItem(0));
    d->btnNewMenu->click();
    QCOMPARE(w.menuBar()->actions().size(), 9);
    QCOMPARE(w.menuBar()->actions().at(1)->text(), U("新しいメニュー"));
    // A command dropped onto the empty menu goes into it.
    auto mime = CommandDrag(d, "編集", "SelectAll");
    QVERIFY(Drop(menus, mime.get(), IndexAt(menus, {1}), -1));
    QMenu* fresh = w.menuBar()->actions().at(1)->menu();
    QCOMPARE(fresh->actions(), QList<QAction*>{w.Action("SelectAll")});
    // A separator after the selected item; an empty submenu inside a menu shows as a submenu.
    menus->setCurrentItem(menus->topLevelItem(1)->child(0));
    d->btnAddSeparator->click();
    d->btnNewMenu->click();
    fresh = w.menuBar()->actions().at(1)->menu();
    QCOMPARE(Texts(fresh->actions()), QStringList({w.Action("SelectAll")->text(), "-", U("新しいメニュー")}));
    QVERIFY(fresh->actions().at(2)->menu());

    // On the tool bar: a separator at the end when nothing is chosen; no menus.
    d->tabBars->setCurrentWidget(d->tvToolBar);
    d->tvToolBar->clearSelection();
    d->tvToolBar->setCurrentItem(nullptr);
    QVERIFY(!d->btnNewMenu->isEnabled());
    auto* bar = w.findChild<QToolBar*>("ActionToolBar1");
    const int buttons = bar->actions().size();
    d->btnAddSeparator->click();
    QCOMPARE(bar->actions().size(), buttons + 1);
    QVERIFY(bar->actions().last()->isSeparator());
  }

  void theKeyboardAloneEditsTheBars() {
    TLumoraEditor& w = *window_;
    w.ShowCustomizeBars();
    TCustomizeBarsDialog* d = w.CustomizeBars();
    QVERIFY(QTest::qWaitForWindowActive(d));
    QTreeWidget* menus = d->tvMenuBar;
    const int help = TopRow(menus, U("ヘルプ(&H)"));
    menus->setCurrentItem(menus->topLevelItem(help)->child(0));
    d->lbCategories->setCurrentRow(1);  // 編集
    const auto all = d->lbCommands->findItems(U("すべて選択"), Qt::MatchExactly);
    QCOMPARE(all.size(), 1);
    d->lbCommands->setCurrentItem(all.first());
    QVERIFY(FocusOn(d->lbCommands));
    QTest::keyClick(d->lbCommands, Qt::Key_Return);
    QCOMPARE(TopMenu(w.menuBar(), U("ヘルプ(&H)"))->actions().at(1), w.Action("SelectAll"));
    QVERIFY(d->isVisible());  // Enter pressed no button
    // Delete and F2 on the tree's item.
    QVERIFY(FocusOn(menus));
    QCOMPARE(menus->currentItem()->text(0), w.Action("SelectAll")->text());
    customize_->answers = {U("全部(&Q)")};
    QTest::keyClick(menus, Qt::Key_F2);
    QCOMPARE(TopMenu(w.menuBar(), U("ヘルプ(&H)"))->actions().at(1)->text(), U("全部(&Q)"));
    QTest::keyClick(menus, Qt::Key_Delete);
    QVERIFY(!TopMenu(w.menuBar(), U("ヘルプ(&H)"))->actions().contains(w.Action("SelectAll")));
    QCOMPARE(w.BarLayout(), BuiltInLayout());
  }

  void theDialogFollowsChangesMadeElsewhere() {
    TLumoraEditor& w = *window_;
    w.ShowCustomizeBars();
    TCustomizeBarsDialog* d = w.CustomizeBars();
    QTreeWidget* menus = d->tvMenuBar;
    menus->setCurrentItem(menus->topLevelItem(0));
    d->btnDelete->click();
    QCOMPARE(menus->topLevelItemCount(), 7);
    // Another copy reset its menus and told this one.
    emit w.Bus().MessageReceived(MsgMenusReset);
    QCOMPARE(w.BarLayout(), BuiltInLayout());
    QCOMPARE(d->Layout(), BuiltInLayout());
    QCOMPARE(menus->topLevelItemCount(), 8);
    QCOMPARE(menus->topLevelItem(0)->text(0), U("ファイル(&F)"));
    // A command renamed meanwhile (a tool's name set in its settings) shows so in the list.
    d->lbCategories->setCurrentRow(7);
    QCOMPARE(d->lbCategories->currentItem()->text(), U("外部ツール"));
    w.Action("Tool1")->setText(U("メモ帳(&M)"));
    QCOMPARE(d->lbCommands->item(1)->text(), U("メモ帳"));
    d->lbCategories->setCurrentRow(0);
    w.Action("Tool1")->setText(U("外部ツール１"));  // no longer listed: nothing to update
    QCOMPARE(d->lbCommands->item(1)->text(), U("開く"));
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TScriptedDialogs> dialogs_;
  std::unique_ptr<TScriptedCustomize> customize_;
  std::unique_ptr<TLumoraEditor> window_;
};

QTEST_MAIN(CustomizeBarsTest)
#include "customizebars_test.moc"
