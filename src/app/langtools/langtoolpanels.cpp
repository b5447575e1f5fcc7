// The character-code panel.
#include "app/langtools/codepanel.h"

namespace lumora::app {

TCodePanel::TCodePanel(QWidget* parent) : QWidget(parent) { setObjectName("CodeSheet"); }

}  // namespace lumora::app
