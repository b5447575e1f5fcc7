// The cross-file search panel (tab "ファイル横断検索" of the tool panel): the
// folder and word fields and the result editor.
#pragma once

#include <QWidget>

class QLineEdit;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TFileGrepPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TFileGrepPanel(QWidget* parent = nullptr);
  QLineEdit* Edit4;          // folder or file to search
  QLineEdit* Edit5;          // search word
  editor::TEditor* Editor3;  // results
};

}  // namespace lumora::app
