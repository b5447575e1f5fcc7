// The batch lookup panel (tab "一括辞書検索" of the tool panel): the word list
// and the result editors.
#pragma once

#include <QWidget>

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TBatchLookupPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TBatchLookupPanel(QWidget* parent = nullptr);
  editor::TEditor* Editor4;  // words to look up
  editor::TEditor* Editor5;  // results
};

}  // namespace lumora::app
