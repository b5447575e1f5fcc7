// Hands the main editor's selection, or a word picked in a panel's list, to
// every tool panel (SetKeyword) and to the code panel; and the two
// commands that URL-encode and URL-decode the selected lines.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TCodePanel;
class TCommandSink;
class TToolPanel;

class TSelectionRouter : public QObject {
  Q_OBJECT
 public:
  // panels: the window's panel list; the code panel among them lists codes.
  TSelectionRouter(editor::TEditor* editor1, std::vector<TToolPanel*> panels, TCodePanel* codePanel,
                   QObject* parent = nullptr);

  // Hands text (its first 20 characters when it has 249 bytes or more) to
  // every panel and, while the code tab is showing, lists the codes of
  // Editor1's selection.
  void RouteSelection(const QString& text);
  // The same for Editor1's selection, of which only the start is copied.
  void RouteEditorSelection();

  // ToHTTPEncode and ToHTTPDecode.
  void AddCommands(TCommandSink& sink);
  // Replaces the selected lines of Editor1 by their encoded (or decoded) form
  // as one undoable step and selects the result.
  void ConvertSelectionUrl(bool decode);

 signals:
  // Editor1's text and selection changed by a command here: the edit commands
  // refresh, which routes the new selection.
  void SelectionConverted();

 private:
  editor::TEditor* editor1_;
  std::vector<TToolPanel*> panels_;
  TCodePanel* codePanel_;
};

}  // namespace lumora::app
