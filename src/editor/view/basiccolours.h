// The nine basic colours of a colour scheme on an editing control. Lumora's
// main editor and Huebox's previews both take them this way, so that what
// Huebox shows is what Lumora paints.
#pragma once

#include "core/settings/colourscheme.h"
#include "editor/view/teditor.h"

namespace lumora::editor {

// colors with every colour that reading sets; a colour that is not set, or
// that has no look of its own (clNone, clDefault), keeps the value colors has.
EditorColors WithBasicColours(EditorColors colors, const TBasicColourReading& reading);
EditorColors WithBasicColours(EditorColors colors, const TBasicColours& basic);

// The desktop colours of every colour scheme (clWindow, clWindowText,
// clHighlight…) taken from the application's palette from now on, so that a
// dark desktop theme gives a dark standard preset. Both programs call it once
// their QApplication exists.
void UseDesktopPalette();

}  // namespace lumora::editor
