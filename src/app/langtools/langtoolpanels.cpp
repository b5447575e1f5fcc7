// The language-tool panels: dictionary, batch lookup.
#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/langtools/batchlookuppanel.h"
#include "app/langtools/dictionarypanel.h"
#include "app/shell/editorsetup.h"
#include "editor/view/teditor.h"

namespace lumora::app {

// Puts the word box above the result editor. The editor alone has a stretch factor, so it takes
// the height that the box leaves over.
TDictionaryPanel::TDictionaryPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("DictionarySheet");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setEditable(true);
  Editor2 = NewLumoraEditor("Editor2", this);
  layout->addWidget(ComboBox1);
  layout->addWidget(Editor2, 1);
}

// Sets two editors side by side, Editor4 on the left. Both come from the same function and have no
// stretch factor, so neither is favoured when the width is shared.
TBatchLookupPanel::TBatchLookupPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("BatchLookupSheet");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Editor4 = NewLumoraEditor("Editor4", this);
  Editor5 = NewLumoraEditor("Editor5", this);
  layout->addWidget(Editor4);
  layout->addWidget(Editor5);
}

}  // namespace lumora::app
