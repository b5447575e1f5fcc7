/*
 * Edits the two bars through trees that only mirror layout_, the one state that counts. A place in
 * a tree becomes a path of child indices, and the same path finds the item in layout_. Drops,
 * buttons and keys each work out a path, change a copy of the layout through a core function, and
 * give the copy and the result to Commit. Commit ignores a failed edit; otherwise it stores the
 * copy, rebuilds both trees, picks a selection and emits LayoutChanged. SetLayout takes a layout
 * from outside and shows it without emitting, so the two do not echo each other.
 */
#include "app/shell/customizebars.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/common/commandsink.h"
#include "app/shell/menulayout.h"
#include "app/common/uitext.h"

namespace lumora::app {

namespace {
using ui::U;
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The third item's first child on the tool bar gives "1:2/0". The text serves both as the drag
// data and as the key by which ShowBar remembers open menus.
QString PathText(const TBarPath& path) {
  QStringList parts;
  for (std::size_t i : path.indices) parts << QString::number(i);
  return QString::number(path.bar == TBar::ToolBar ? 1 : 0) + ':' + parts.join('/');
}

// The reverse of PathText: "0:2/1" gives the main menu with {2, 1}. "1:" is refused for having no
// indices and "0:2//1" because an empty part is no number. Only the form and the depth are checked
// here, not whether an item exists at that path.
std::optional<TBarPath> ParsePath(const QString& text) {
  const QStringList halves = text.split(':');
  if (halves.size() != 2 || (halves[0] != "0" && halves[0] != "1") || halves[1].isEmpty()) return std::nullopt;
  TBarPath path{halves[0] == "1" ? TBar::ToolBar : TBar::MainMenu, {}};
  const QStringList parts = halves[1].split('/');
  if (parts.size() > static_cast<qsizetype>(kMaxBarDepth)) return std::nullopt;
  for (const QString& p : parts) {
    bool ok = false;
    const uint i = p.toUInt(&ok);
    if (!ok) return std::nullopt;
    path.indices.push_back(i);
  }
  return path;
}

// Rows without a picture get an empty one, so that all captions start in line;
// larger than any row shows it, as an icon is scaled down, never up.
QIcon BlankIcon() {
  QPixmap empty(64, 64);
  empty.fill(Qt::transparent);
  return QIcon(empty);
}

// A separator is drawn as a line; screen readers say what it is.
const QString kSeparatorLine(16, QChar(0x2500));
}  // namespace

std::optional<QString> TQtCustomizeDialogs::AskCaption(QWidget* parent, const QString& current) {
  bool ok = false;
  const QString text = QInputDialog::getText(parent, U("名前の変更"), U("名前(&N):"), QLineEdit::Normal, current, &ok);
  // Cancelling is told by ok and not by an empty text, since a box emptied and confirmed is passed
  // on as an answer.
  if (!ok) return std::nullopt;
  return text;
}

QStringList TCommandList::mimeTypes() const { return {kCommandMimeType}; }

QMimeData* TCommandList::mimeData(const QList<QListWidgetItem*>& items) const {
  // With null returned, Qt starts no drag; otherwise the drag takes over the new object.
  if (items.isEmpty()) return nullptr;
  auto* mime = new QMimeData;
  mime->setData(kCommandMimeType, items.first()->data(Qt::UserRole).toString().toUtf8());
  return mime;
}

TBarTree::TBarTree(TBar bar, const QString& origin, QWidget* parent)
    : QTreeWidget(parent), bar_(bar), origin_(origin) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::CopyAction);
  // Long captions scroll rather than being cut short.
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
}

// Climbs from the item to the top and puts each index in front, so the path reads from the outside
// in: the third child of the second menu collects {2} and then {1, 2}. A null item gives a path
// without indices.
TBarPath TBarTree::PathOf(const QTreeWidgetItem* item) const {
  TBarPath path{bar_, {}};
  for (; item; item = item->parent()) {
    // The casts only suit the signatures of Qt's lookups, which change nothing.
    const int index = item->parent() ? item->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(item))
                                     : indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
    path.indices.insert(path.indices.begin(), static_cast<std::size_t>(index));
  }
  return path;
}

// The reverse of PathOf. It gives null when a step is out of range and also for an empty path, so
// the invisible root never reaches a caller. The path's bar is not compared with this tree's; the
// caller must choose the right tree.
QTreeWidgetItem* TBarTree::ItemAtPath(const TBarPath& path) const {
  QTreeWidgetItem* item = invisibleRootItem();
  for (std::size_t i : path.indices) {
    if (!item || static_cast<int>(i) >= item->childCount()) return nullptr;
    item = item->child(static_cast<int>(i));
  }
  return path.indices.empty() ? nullptr : item;
}

QStringList TBarTree::mimeTypes() const { return {kCommandMimeType, kBarItemMimeType}; }

QMimeData* TBarTree::mimeData(const QList<QTreeWidgetItem*>& items) const {
  if (items.isEmpty()) return nullptr;
  auto* mime = new QMimeData;
  // The origin contains no space, so OnDropped can split the text at the first one.
  mime->setData(kBarItemMimeType, (origin_ + ' ' + PathText(PathOf(items.first()))).toUtf8());
  return mime;
}

// The signal is handled by the dialog in the same thread, so the slot has filled in accepted
// before emit returns. It starts as false, which lets the handler refuse a drop by simply
// returning.
bool TBarTree::dropMimeData(QTreeWidgetItem* menu, int index, const QMimeData* mime, Qt::DropAction) {
  bool accepted = false;
  emit Dropped(menu, index, mime, &accepted);
  return accepted;
}

// The sink and any dialogs object passed in are kept by address and must outlive this dialog. The
// origin joins the process id to the dialog's own address, so that two dialogs open at once, in
// one process or in two, differ.
TCustomizeBarsDialog::TCustomizeBarsDialog(const TBarLayout& layout, TCommandSink& sink, TCustomizeDialogs* dialogs,
                                           QWidget* parent)
    : QDialog(parent),
      layout_(layout),
      origin_(QString("%1-%2").arg(QCoreApplication::applicationPid()).arg(reinterpret_cast<quintptr>(this))),
      sink_(sink) {
  // ownDialogs_ is filled only when the caller gave none; the rest of the code goes through
  // dialogs_ and need not know who owns the object.
  if (!dialogs) {
    ownDialogs_ = std::make_unique<TQtCustomizeDialogs>();
    dialogs = ownDialogs_.get();
  }
  dialogs_ = dialogs;
  setObjectName("CustomizeDlg");
  setWindowTitle(U("カスタマイズ"));
  // Beside the window, which stays usable; as its child it stays above it.
  setModal(false);

  lbCategories = new QListWidget(this);
  lbCategories->setObjectName("lbCategories");
  lbCommands = new TCommandList(this);
  lbCommands->setObjectName("lbCommands");
  lbCommands->setDragEnabled(true);
  lbCommands->setDragDropMode(QAbstractItemView::DragOnly);
  lbCommands->setDefaultDropAction(Qt::CopyAction);
  tabBars = new QTabWidget(this);
  tabBars->setObjectName("tabBars");
  tvMenuBar = new TBarTree(TBar::MainMenu, origin_, tabBars);
  tvMenuBar->setObjectName("tvMenuBar");
  tvToolBar = new TBarTree(TBar::ToolBar, origin_, tabBars);
  tvToolBar->setObjectName("tvToolBar");
  tabBars->addTab(tvMenuBar, U("メニューバー"));
  tabBars->addTab(tvToolBar, U("ツールバー"));
  // An item dragged over the other tab is carried into the other bar.
  tabBars->tabBar()->setChangeCurrentOnDrag(true);
  btnDelete = new QPushButton(U("削除"), this);
  btnDelete->setObjectName("btnDelete");
  btnRename = new QPushButton(U("名前の変更"), this);
  btnRename->setObjectName("btnRename");
  btnAddSeparator = new QPushButton(U("区切り線の追加"), this);
  btnAddSeparator->setObjectName("btnAddSeparator");
  btnNewMenu = new QPushButton(U("新しいメニュー"), this);
  btnNewMenu->setObjectName("btnNewMenu");
  btnClose = new QPushButton(U("閉じる"), this);
  btnClose->setObjectName("btnClose");
  // Room for the longer captions: about fourteen full-width characters a list.
  const int wide = fontMetrics().horizontalAdvance(QChar(0x3042));
  lbCategories->setMinimumWidth(wide * 8);
  lbCommands->setMinimumWidth(wide * 14);
  tabBars->setMinimumWidth(wide * 18);
  // Screen readers name the lists by their labels and the trees by their tabs.
  lbCategories->setAccessibleName(U("分類"));
  lbCommands->setAccessibleName(U("コマンド"));
  tabBars->setAccessibleName(U("カスタマイズ"));
  tvMenuBar->setAccessibleName(U("メニューバー"));
  tvToolBar->setAccessibleName(U("ツールバー"));

  auto* grid = new QGridLayout(this);
  auto label = [this](const char* text, QWidget* buddy) {
    auto* l = new QLabel(U(text), this);
    l->setBuddy(buddy);
    return l;
  };
  grid->addWidget(label("分類(&G):", lbCategories), 0, 0);
  grid->addWidget(lbCategories, 1, 0);
  grid->addWidget(label("コマンド(&D):", lbCommands), 0, 1);
  grid->addWidget(lbCommands, 1, 1);
  auto* hint = new QLabel(U("コマンドをメニューバーかツールバーへドラッグしてください（Enter キーで選んだ項目の下に追加）。"), this);
  hint->setWordWrap(true);
  grid->addWidget(hint, 2, 0, 1, 2);
  grid->addWidget(tabBars, 0, 2, 3, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {btnDelete, btnRename, btnAddSeparator, btnNewMenu}) buttons->addWidget(b);
  // Enter belongs to the lists (it adds the chosen command), never to a button.
  for (QPushButton* b : {btnDelete, btnRename, btnAddSeparator, btnNewMenu, btnClose}) b->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(btnClose);
  grid->addLayout(buttons, 0, 3, 3, 1);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(1, 1);

  for (const std::string& c : CommandCategories()) {
    auto* item = new QListWidgetItem(U(c), lbCategories);
    // The name as the command table spells it is kept beside the displayed text, because
    // ShowCategory compares it with each command's category.
    item->setData(Qt::UserRole, Q(c));
  }
  // Every category in sight at once; the commands and the bars get as much height.
  lbCategories->setMinimumHeight(lbCategories->sizeHintForRow(0) * (lbCategories->count() + 1) +
                                 2 * lbCategories->frameWidth());
  connect(lbCategories, &QListWidget::currentRowChanged, this, [this] { ShowCategory(); });
  for (TBarTree* tree : {tvMenuBar, tvToolBar}) {
    connect(tree, &TBarTree::Dropped, this,
            [this, tree](QTreeWidgetItem* menu, int index, const QMimeData* mime, bool* accepted) {
              OnDropped(tree, menu, index, mime, accepted);
            });
    connect(tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
  }
  connect(tabBars, &QTabWidget::currentChanged, this, [this] { UpdateButtons(); });
  // Without a mouse: Enter on a command puts it after the chosen item; Delete
  // and F2 on an item remove and rename it.
  connect(lbCommands, &QListWidget::itemActivated, this, &TCustomizeBarsDialog::AddCommand);
  for (TBarTree* tree : {tvMenuBar, tvToolBar}) {
    // Widget scope makes the key act only while that tree has the focus. The same key can thus
    // serve both trees without ambiguity, and the focused tree is the one on the shown tab, from
    // which the selection is read.
    connect(new QShortcut(QKeySequence::Delete, tree, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated,
            this, &TCustomizeBarsDialog::RemoveSelected);
    connect(new QShortcut(QKeySequence(Qt::Key_F2), tree, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, &TCustomizeBarsDialog::RenameSelected);
  }
  connect(btnDelete, &QPushButton::clicked, this, &TCustomizeBarsDialog::RemoveSelected);
  connect(btnRename, &QPushButton::clicked, this, &TCustomizeBarsDialog::RenameSelected);
  connect(btnAddSeparator, &QPushButton::clicked, this, &TCustomizeBarsDialog::AddSeparator);
  connect(btnNewMenu, &QPushButton::clicked, this, &TCustomizeBarsDialog::AddMenu);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

  ShowBar(TBar::MainMenu);
  ShowBar(TBar::ToolBar);
  // Comes after the connections, because the change of row is what fills the command list for the
  // first time.
  lbCategories->setCurrentRow(0);
  UpdateButtons();
}

TCustomizeBarsDialog::~TCustomizeBarsDialog() = default;

void TCustomizeBarsDialog::SetLayout(const TBarLayout& layout) {
  // A receiver of LayoutChanged may hand the same layout straight back. Returning here spares a
  // rebuild, which would clear the selection Commit has just made.
  if (layout == layout_) return;
  layout_ = layout;
  ShowBar(TBar::MainMenu);
  ShowBar(TBar::ToolBar);
  UpdateButtons();
}

void TCustomizeBarsDialog::ShowCategory() {
  // The old watcher goes before the list is cleared. Its connections hold bare pointers to the
  // list items, and an action that changed after clear() would otherwise write to a deleted item.
  delete listWatch_;
  listWatch_ = new QObject(this);
  lbCommands->clear();
  const QListWidgetItem* current = lbCategories->currentItem();
  if (!current) return;
  const std::string category = current->data(Qt::UserRole).toString().toStdString();
  const QIcon blank = BlankIcon();
  for (const TCommandSpec& spec : CommandTable()) {
    if (spec.category != category) continue;
    // A command may have no action in the sink; its caption and hint then come from the command
    // table, and there is nothing to watch for changes.
    const QAction* a = sink_.Action(Q(spec.name));
    const QString caption = a ? a->text() : U(spec.caption);
    auto* item = new QListWidgetItem(Q(WithoutAccelerator(caption.toStdString())), lbCommands);
    item->setData(Qt::UserRole, Q(spec.name));
    item->setToolTip(a ? a->statusTip() : U(spec.hint));
    // Commands without a picture keep their captions in line with the others.
    item->setIcon(a && !a->icon().isNull() ? a->icon() : blank);
    if (!a) continue;
    connect(a, &QAction::changed, listWatch_, [item, a] {
      item->setText(Q(WithoutAccelerator(a->text().toStdString())));
      item->setToolTip(a->statusTip());
    });
  }
}

void TCustomizeBarsDialog::ShowBar(TBar bar) {
  TBarTree* tree = Tree(bar);
  // The menus open now stay open where they still are.
  QSet<QString> expanded;
  // Open menus are noted by path text because clear() deletes the items themselves. The match
  // afterwards is by position, not by identity.
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    if ((*it)->isExpanded()) expanded.insert(PathText(tree->PathOf(*it)));
  }
  tree->clear();
  const QIcon blank = BlankIcon();
  // A lambda cannot call itself by name, so it receives itself as its first argument. Every layout
  // item gets exactly one node, separators included, and in the same order; that keeps tree
  // indices equal to layout indices, on which PathOf and each edit depend.
  const auto add = [&](auto&& self, QTreeWidgetItem* parent, const std::vector<TBarItem>& items) -> void {
    for (const TBarItem& item : items) {
      auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
      // Plain commands and separators accept drops too, so that OnDropped can place the new item
      // after them. The editable flag is left out, so captions change only through RenameSelected.
      node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
      node->setIcon(0, blank);
      if (item.separator) {
        node->setText(0, kSeparatorLine);
        node->setData(0, Qt::AccessibleTextRole, U("区切り線"));
        node->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
        continue;
      }
      node->setText(0, ItemText(item));
      if (const QAction* a = item.command.empty() ? nullptr : sink_.Action(Q(item.command))) {
        if (!a->icon().isNull()) node->setIcon(0, a->icon());
        node->setToolTip(0, a->statusTip());
      }
      self(self, node, item.children);
    }
  };
  add(add, nullptr, BarItems(layout_, bar));
  // Done in a second pass, when every node has its final place and its path can be compared.
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    if (expanded.contains(PathText(tree->PathOf(*it)))) (*it)->setExpanded(true);
  }
}

TBarTree* TCustomizeBarsDialog::CurrentTree() const {
  return tabBars->currentWidget() == tvToolBar ? tvToolBar : tvMenuBar;
}

std::optional<TBarPath> TCustomizeBarsDialog::Selected() const {
  const TBarTree* tree = CurrentTree();
  const QTreeWidgetItem* item = tree->currentItem();
  // An item can stay current after it has been deselected, so being current alone does not count
  // as chosen.
  if (!item || !item->isSelected()) return std::nullopt;
  return tree->PathOf(item);
}

// Follows the rules of the edits themselves. A separator can be deleted but has no caption to
// rename; on the tool bar a new separator needs no selection, since InsertionPoint then uses the
// end, while on the menu bar it does. New menus belong to the menu bar's tab.
void TCustomizeBarsDialog::UpdateButtons() {
  const std::optional<TBarPath> path = Selected();
  const TBarItem* item = path ? ItemAt(layout_, *path) : nullptr;
  btnDelete->setEnabled(item != nullptr);
  btnRename->setEnabled(item && !item->separator);
  btnAddSeparator->setEnabled(CurrentTree() == tvToolBar || item);
  btnNewMenu->setEnabled(CurrentTree() == tvMenuBar);
}

void TCustomizeBarsDialog::Commit(bool ok, const TBarLayout& edited, const std::optional<TBarPath>& select) {
  if (!ok) return;
  // Set before the trees are rebuilt, because clearing a tree can change its current item and so
  // run UpdateButtons, which looks paths up in layout_.
  layout_ = edited;
  ShowBar(TBar::MainMenu);
  ShowBar(TBar::ToolBar);
  if (select) {
    // The item itself, else the one before it, else its menu.
    TBarPath path = *select;
    TBarTree* tree = Tree(path.bar);
    QTreeWidgetItem* item = tree->ItemAtPath(path);
    // After a removal the path names the item that moved up, if there is one. If {1, 3} was the
    // last child, {1, 2} is tried next; if {1, 0} was the only child, its menu {1} is selected. A
    // bar left empty ends with no selection.
    if (!item && !path.indices.empty() && path.indices.back() > 0) {
      --path.indices.back();
      item = tree->ItemAtPath(path);
    }
    if (!item && path.indices.size() > 1) {
      path.indices.pop_back();
      item = tree->ItemAtPath(path);
    }
    if (item) {
      tabBars->setCurrentWidget(tree);
      // ShowBar reopens only what was open before, so a selected item inside a closed menu would
      // stay out of sight.
      for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
      tree->setCurrentItem(item);
    }
  }
  UpdateButtons();
  // Comes last, so that a receiver finds the layout, the trees and the buttons already in
  // agreement.
  emit LayoutChanged(layout_);
}

void TCustomizeBarsDialog::OnDropped(TBarTree* tree, QTreeWidgetItem* menu, int index, const QMimeData* mime,
                                     bool* accepted) {
  // Where the drop lands: before `index` in a menu or the bar; a drop onto an
  // item that holds no items goes after it.
  TBarPath to{tree->Bar(), {}};
  if (menu) {
    to = tree->PathOf(menu);
    const TBarItem* target = ItemAt(layout_, to);
    if (!target) return;
    // A drop at index 2 inside menu {1} goes to {1, 2}. A drop onto a plain command at {1, 2} goes
    // to {1, 3}, and the index is then not used.
    if (IsMenuItem(*target)) {
      to.indices.push_back(static_cast<std::size_t>(std::max(index, 0)));
    } else {
      ++to.indices.back();
    }
  } else {
    // A negative index counts as the start of the bar.
    to.indices.push_back(static_cast<std::size_t>(std::max(index, 0)));
  }
  TBarLayout edited = layout_;
  if (mime->hasFormat(kCommandMimeType)) {
    const std::string name = QString::fromUtf8(mime->data(kCommandMimeType)).toStdString();
    *accepted = InsertCommand(edited, to, name);
    // The inserted command now sits at the path it was given, so the same path selects it.
    Commit(*accepted, edited, to);
  } else if (mime->hasFormat(kBarItemMimeType)) {
    const QString text = QString::fromUtf8(mime->data(kBarItemMimeType));
    // Drags from another dialog are left unaccepted, as their paths refer to a different layout.
    if (text.section(' ', 0, 0) != origin_) return;
    const std::optional<TBarPath> from = ParsePath(text.section(' ', 1));
    if (!from) return;
    *accepted = MoveItem(edited, *from, to);
    // Taking the item out of its old place can shift those behind it, so the path to select is
    // worked out again instead of using the drop's target.
    Commit(*accepted, edited, PathAfterMove(*from, to));
  }
}

void TCustomizeBarsDialog::RemoveSelected() {
  const std::optional<TBarPath> path = Selected();
  if (!path) return;
  TBarLayout edited = layout_;
  // Commit takes the layout by reference, so the edit made inside the first argument is complete
  // when Commit reads it, in whatever order the arguments are evaluated. The other edits rely on
  // this as well.
  Commit(RemoveItem(edited, *path), edited, path);
}

void TCustomizeBarsDialog::RenameSelected() {
  const std::optional<TBarPath> path = Selected();
  const TBarItem* item = path ? ItemAt(layout_, *path) : nullptr;
  // F2 calls this whether or not the button is enabled, so the button's conditions are tested
  // again.
  if (!item || item->separator) return;
  const std::optional<QString> caption = dialogs_->AskCaption(this, ItemText(*item));
  if (!caption) return;
  // Copied only after the box has closed, so the edit starts from the layout as it stands then.
  TBarLayout edited = layout_;
  Commit(RenameItem(edited, *path, caption->toStdString()), edited, path);
}

// With item {2} of the tool bar selected the result is {3}; with nothing selected and five items
// there it is {5}. Menu {1} of the menu bar with four children gives {1, 4}, and an item {1, 2}
// inside it gives {1, 3}. The selected menu is looked up without a null test, which relies on the
// trees matching layout_.
std::optional<TBarPath> TCustomizeBarsDialog::InsertionPoint() const {
  std::optional<TBarPath> at = Selected();
  if (!at) {
    // Nothing chosen: at the end of the tool bar; the menu bar itself takes no items.
    if (CurrentTree() != tvToolBar) return std::nullopt;
    return TBarPath{TBar::ToolBar, {layout_.toolBar.size()}};
  }
  if (at->bar == TBar::MainMenu && at->indices.size() == 1) {
    // A menu of the menu bar: at its end.
    at->indices.push_back(ItemAt(layout_, *at)->children.size());
  } else {
    ++at->indices.back();
  }
  return at;
}

void TCustomizeBarsDialog::AddSeparator() {
  const std::optional<TBarPath> at = InsertionPoint();
  if (!at) return;
  TBarLayout edited = layout_;
  Commit(InsertSeparator(edited, *at), edited, at);
}

// Commit selects the new command, so the next one goes in after it: commands added in turn after
// tool bar item {2} land at {3}, {4} and so on, in the order chosen.
void TCustomizeBarsDialog::AddCommand(const QListWidgetItem* command) {
  const std::optional<TBarPath> at = InsertionPoint();
  if (!at || !command) return;
  TBarLayout edited = layout_;
  Commit(InsertCommand(edited, *at, command->data(Qt::UserRole).toString().toStdString()), edited, at);
}

// Does not use InsertionPoint, which would put the new menu inside a selected top-level one. With
// {1} selected it becomes {2}, the next menu of the bar; with {1, 2} selected it becomes a submenu
// at {1, 3}; with no selection it goes to the end of the bar.
void TCustomizeBarsDialog::AddMenu() {
  std::optional<TBarPath> at = Selected();
  if (!at || at->bar != TBar::MainMenu) {
    at = TBarPath{TBar::MainMenu, {layout_.mainMenu.size()}};
  } else {
    ++at->indices.back();
  }
  TBarLayout edited = layout_;
  // Stored in Japanese like the built-in captions, and shown in the window's language.
  Commit(InsertMenu(edited, *at, "新しいメニュー"), edited, at);
}

}  // namespace lumora::app
