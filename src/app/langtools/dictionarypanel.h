// The dictionary panel (tab "辞書" of the code/dictionary panel): the search
// word box and the result editor.
#pragma once

#include <QWidget>

class QComboBox;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TDictionaryPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TDictionaryPanel(QWidget* parent = nullptr);
  QComboBox* ComboBox1;      // search word
  editor::TEditor* Editor2;  // result
};

}  // namespace lumora::app
