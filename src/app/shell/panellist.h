// The window's tool panels, in tab order: the code area's tabs beside the
// editor, then the tool area's below it. A new panel is one line here.
#pragma once

#include <vector>

#include "app/common/toolpanel.h"

namespace lumora::app {

// Each panel made once, without a parent: the window puts it in its area.
std::vector<TToolPanel*> MakeToolPanels();

}  // namespace lumora::app
