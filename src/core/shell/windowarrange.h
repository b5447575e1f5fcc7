// Where each running copy's window goes when the copies are arranged on the
// desktop: side by side, one above the other, or cascaded. Windows are given
// front to back (the one in front first); the rectangles are outer frames.
#pragma once

#include <vector>

namespace lumora {

struct TArrangeRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const TArrangeRect&, const TArrangeRect&) = default;
};

enum class TArrangeKind {
  SideBySide,  // columns, left to right
  Stacked,     // rows, top to bottom
  Cascade,     // each a step down and right of the one behind it
};

// No window is made smaller than this, even when the area is too small to
// hold them all: the tiles then overlap instead.
inline constexpr int kArrangeMinWidth = 120;
inline constexpr int kArrangeMinHeight = 80;

// The rectangles for `count` windows in `area`, the front window first.
// Tiling fills the area exactly (no gaps, no overlaps) while the area is large
// enough: up to three windows share it in plain strips, more make a grid of
// the nearest square shape whose last columns (or rows) hold one fewer. The
// cascade keeps every caption visible: `step` apart, the front window on top
// of the rest at the lowest right, starting again at the top-left when the
// area runs out. An empty area or count gives nothing.
// A window's frame as stored or as asked for, made to fit the screens: never
// larger than the screen it is mostly on, and a frame that lies on no screen
// at all (a monitor since unplugged) is pulled onto the nearest one. With no
// screens the frame is given back unchanged.
TArrangeRect FitOnScreens(const TArrangeRect& frame, const std::vector<TArrangeRect>& screens);

std::vector<TArrangeRect> ArrangeWindows(TArrangeKind kind, int count, const TArrangeRect& area, int step = 28);

// Where a further copy's frame goes: `step` down and right of the copy in
// front, made no larger than the area, and moved back into it (to the area's
// top-left when the step would carry it past the bottom or right edge).
TArrangeRect PlaceNextCopy(const TArrangeRect& front, int width, int height, const TArrangeRect& area, int step = 28);

}  // namespace lumora
