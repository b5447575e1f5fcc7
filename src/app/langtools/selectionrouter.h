// Hands the main editor's selection, or a word picked in a panel's list, to
// the word fields of the tool panels and to the code panel; and the two
// commands that URL-encode and URL-decode the selected lines.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TCodePanel;
class TCommandSink;

class TSelectionRouter : public QObject {
  Q_OBJECT
 public:
  TSelectionRouter(editor::TEditor* editor1, QTabWidget* codeTabs, TCodePanel* codePanel, QObject* parent = nullptr);

  // A panel's word field joins the routing.
  void AddWordField(QLineEdit* field);
  void AddWordField(QComboBox* field);

  // Puts text (its first 20 characters when it has 249 bytes or more) into
  // every word field and, while the code tab is showing, lists the codes of
  // Editor1's selection.
  void RouteSelection(const QString& text);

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
  QTabWidget* codeTabs_;
  TCodePanel* codePanel_;
  std::vector<std::function<void(const QString&)>> fields_;
};

}  // namespace lumora::app
