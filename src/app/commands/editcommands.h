// The editing commands of the window. They work on whichever input control
// (Editor1, or a panel's word field or editing control) the user last
// entered: undo, redo, cut, copy, paste, box paste, delete, select all, box
// mode, inserting a line break or a space, clearing the clipboard, the caret
// moves; the ten bookmarks and the line-number modes work on Editor1. The group
// keeps the enabled states of these commands (UpdateEditCommands), owns the
// context menus of the editing controls, watches the clipboard for the paste
// commands and asks at exit about a large clipboard text.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <array>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class QLineEdit;
class QMenu;
class QWidget;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TCommandSink;
class TMessageDialogs;
class TSelectionRouter;
class TToolPanel;

// Values of FocusTarget: Editor1, then the panels' focus fields in the order
// of the panel list (shell/panellist.cpp).
enum TFocusTarget {
  ftEditor1 = 0,
  ftComboBox1 = 1,  // dictionary word
  ftEditor2 = 2,
  ftEdit1 = 3,      // instant index keyword
  ftEdit3 = 4,      // word-group file
  ftEdit4 = 5,      // cross-file search folder
  ftEdit5 = 6,      // cross-file search word
  ftEditor3 = 7,
  ftEditor4 = 8,
  ftEditor5 = 9,
};

class TEditCommands : public QObject {
  Q_OBJECT
 public:
  // The targets: Editor1 and the panels' focus fields.
  TEditCommands(editor::TEditor* editor1, const std::vector<TToolPanel*>& panels, TSelectionRouter& router,
                TMessageDialogs& messages, QWidget* window);

  void AddCommands(TCommandSink& sink);
  // Once every command exists: fills the conversion submenus and builds the
  // context menus. Items of commands that do not exist yet stand disabled.
  void BuildMenus();

  int FocusTarget() const { return focusTarget_; }
  // The editing control of FocusTarget; null for a word field.
  editor::TEditor* FocusedEditor() const;
  bool MouseSelecting() const { return mouseSelecting_; }

  // Sets the enabled states of the editing commands from the focused control
  // and routes Editor1's selection to the panels.
  void UpdateEditCommands();
  // The exit command's question: true when the user wants a clipboard text of
  // more than 6000 bytes cleared.
  bool ConfirmClearLargeClipboard();
  // Checks the line-number command that matches Editor1's left bar.
  void CheckLineNumberCommand();

  QMenu* EditorMenu() const { return editorMenu_; }
  QMenu* EditMenu2() const { return editMenu2_; }
  // An item of the context menus by name (pmnUndo, Set3, pmn2BoxMode, ...).
  QAction* Item(const QString& name) const { return items_.value(name); }

 signals:
  // A line-number command changed Editor1's left bar: the window stores its quick settings.
  void LineNumberModeChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class TEdit { Undo, Redo, Cut, Copy, Paste, PasteBox, Delete, SelectAll, BoxMode, LineBreak, Space };

  QAction* Command(const char* name) const;
  void AddEditCommand(const char* name, TEdit edit);
  void RunFromMenu(TEdit edit);
  void RunFromContextMenu(TEdit edit, QAction* item);
  void RunOn(editor::TEditor* e, TEdit edit);
  void PasteIntoField();
  void SetUndoRedoFrom(const editor::TEditor* e);
  void SetBoxModeChecks(bool on);
  void ToggleBookmark(editor::TEditor* e, int n);
  void JumpToBookmark(editor::TEditor* e, int n);
  void ShowBookmarkChecks(int n);
  void MoveCaret(int move);
  void SetLineNumberMode(int mode);
  void OnFocusChanged(QWidget* now);
  void OnClipboardChanged();
  void PrepareContextMenu(QMenu* menu);
  QAction* CommandOrPlaceholder(const QString& name, const QString& caption);
  void FillConvertMenu(QMenu* menu);
  QAction* AddItem(QMenu* menu, const QString& name, const QString& caption, const char* command);

  editor::TEditor* editor1_;
  std::vector<QWidget*> targets_;  // by FocusTarget
  TSelectionRouter& router_;
  TMessageDialogs& messages_;
  QWidget* window_;
  TCommandSink* sink_ = nullptr;

  int focusTarget_ = ftEditor1;
  bool mouseSelecting_ = false;
  std::array<bool, 10> bookmarkOn_{};
  QActionGroup* lineNumbers_ = nullptr;
  QMenu* editorMenu_ = nullptr;
  QMenu* editMenu2_ = nullptr;
  QMenu* contextConvert_ = nullptr;   // "各種変換" of EditorMenu
  QAction* shellItem_ = nullptr;      // "選択文字列でシェル起動"
  bool shellItemLive_ = false;        // the command exists (not a placeholder)
  QHash<QString, QAction*> items_;
  QHash<QString, QAction*> placeholders_;
};

}  // namespace lumora::app
