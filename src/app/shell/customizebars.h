// カスタマイズ: the dialog that edits the main menu bar and the tool bar while
// the window stays usable. Commands are dragged from their category into
// either bar, items are moved by dragging them inside the trees, and every
// change is handed to the window at once as a whole new layout.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QTreeWidget>
#include <memory>
#include <optional>

#include "core/shell/baredit.h"

class QPushButton;
class QTabWidget;

namespace lumora::app {

class TCommandSink;

// The drag formats: a command of the table by name, and an item of a bar by
// the dialog it comes from and its path ("origin bar:i/j/k"; bar 0 is the main
// menu, 1 the tool bar). A path means nothing in another dialog or program,
// so only the dialog that wrote it takes it.
inline constexpr const char* kCommandMimeType = "application/x-lumora-command";
inline constexpr const char* kBarItemMimeType = "application/x-lumora-bar-item";

// The dialog's seam: the rename box, so that the tests can answer it.
class TCustomizeDialogs {
 public:
  virtual ~TCustomizeDialogs() = default;
  // The item's new caption; nothing when cancelled.
  virtual std::optional<QString> AskCaption(QWidget* parent, const QString& current) = 0;
};

class TQtCustomizeDialogs : public TCustomizeDialogs {
 public:
  std::optional<QString> AskCaption(QWidget* parent, const QString& current) override;
};

// The commands of one category, dragged out as names.
class TCommandList : public QListWidget {
  Q_OBJECT
 public:
  using QListWidget::QListWidget;

 protected:
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

// One bar as a tree. Drops are not carried out by the tree itself: they go to
// the dialog, which edits the layout and shows it again.
class TBarTree : public QTreeWidget {
  Q_OBJECT
 public:
  TBarTree(TBar bar, const QString& origin, QWidget* parent);
  TBar Bar() const { return bar_; }
  TBarPath PathOf(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* ItemAtPath(const TBarPath& path) const;

 signals:
  // A drop before position `index` among the items of `menu` (null: the bar itself).
  void Dropped(QTreeWidgetItem* menu, int index, const QMimeData* mime, bool* accepted);

 protected:
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
  bool dropMimeData(QTreeWidgetItem* menu, int index, const QMimeData* mime, Qt::DropAction action) override;
  // Copy only: a move reported back to the view would make it delete the
  // dragged rows after the dialog has already shown the new layout.
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

 private:
  TBar bar_;
  QString origin_;
};

class TCustomizeBarsDialog : public QDialog {
  Q_OBJECT
 public:
  // dialogs null: the real rename box.
  TCustomizeBarsDialog(const TBarLayout& layout, TCommandSink& sink, TCustomizeDialogs* dialogs, QWidget* parent);
  ~TCustomizeBarsDialog() override;

  const TBarLayout& Layout() const { return layout_; }
  // The bars changed elsewhere (a reset here or in another copy): show them.
  void SetLayout(const TBarLayout& layout);
  TBarTree* Tree(TBar bar) const { return bar == TBar::ToolBar ? tvToolBar : tvMenuBar; }

  QListWidget* lbCategories;
  TCommandList* lbCommands;
  QTabWidget* tabBars;
  TBarTree* tvMenuBar;
  TBarTree* tvToolBar;
  QPushButton* btnDelete;
  QPushButton* btnRename;
  QPushButton* btnAddSeparator;
  QPushButton* btnNewMenu;
  QPushButton* btnClose;

 signals:
  void LayoutChanged(const TBarLayout& layout);

 private:
  void ShowCategory();
  void ShowBar(TBar bar);
  void UpdateButtons();
  TBarTree* CurrentTree() const;
  // The selected item's path in the shown bar; nothing when none is selected.
  std::optional<TBarPath> Selected() const;
  // Takes the edited layout when the edit succeeded, shows it with `select` selected, and hands it on.
  void Commit(bool ok, const TBarLayout& edited, const std::optional<TBarPath>& select);
  void OnDropped(TBarTree* tree, QTreeWidgetItem* menu, int index, const QMimeData* mime, bool* accepted);
  void RemoveSelected();
  void RenameSelected();
  // Where a new item goes: after the selected one, at the end of a selected
  // menu of the menu bar, or at the end of the tool bar when nothing is chosen.
  std::optional<TBarPath> InsertionPoint() const;
  void AddSeparator();
  void AddCommand(const QListWidgetItem* command);
  void AddMenu();

  TBarLayout layout_;
  // Owns the connections to the listed commands, so that a caption or key
  // changed elsewhere (tool names, phrases) shows while the dialog is open.
  QObject* listWatch_ = nullptr;
  const QString origin_;  // what this dialog's drags are known by
  TCommandSink& sink_;
  std::unique_ptr<TCustomizeDialogs> ownDialogs_;
  TCustomizeDialogs* dialogs_;
};

}  // namespace lumora::app
