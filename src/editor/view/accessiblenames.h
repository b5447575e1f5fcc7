// Names that screen readers announce for the controls of a window. Qt names
// a button by its caption and a field by the label set as its buddy; this
// gives the rest a name: the ones a window lists by object name, tab pages
// their tab's caption, and other controls their tool tip, their placeholder
// or the label beside them in their layout. Shared by Lumora's and Huebox's
// windows; a name already set is kept.
#pragma once

#include <QString>
#include <utility>
#include <vector>

class QWidget;

namespace lumora::editor {

using TAccessibleNames = std::vector<std::pair<const char*, const char*>>;  // object name, name (UTF-8)

void NameControlsForScreenReaders(QWidget* window, const TAccessibleNames& byObjectName = {});

// A caption as it is read: no mnemonic marks, no closing colon.
QString SpokenCaption(QString caption);

}  // namespace lumora::editor
