#include "core/shell/windowarrange.h"

#include <algorithm>
#include <cmath>

namespace lumora {

namespace {

// Splits [start, start+length) into `parts` pieces that differ by at most one
// pixel and together cover it exactly; piece k is [edges[k], edges[k+1]).
std::vector<int> Edges(int start, int length, int parts) {
  std::vector<int> edges(static_cast<std::size_t>(parts) + 1);
  for (int k = 0; k <= parts; ++k) {
    edges[static_cast<std::size_t>(k)] = start + static_cast<int>(static_cast<long long>(length) * k / parts);
  }
  return edges;
}

// Tiles as columns (across) of rows; Stacked swaps the axes afterwards.
std::vector<TArrangeRect> Tile(int count, int across, int along) {
  // Columns of the grid: up to three windows each get a whole strip.
  const int columns = count <= 3 ? count : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  const int fullRows = (count + columns - 1) / columns;
  // The first columns hold one window more than the last ones.
  const int shortColumns = columns * fullRows - count;
  const std::vector<int> cx = Edges(0, across, columns);
  std::vector<TArrangeRect> out;
  for (int c = 0; c < columns; ++c) {
    const int rows = c < columns - shortColumns ? fullRows : fullRows - 1;
    const std::vector<int> ry = Edges(0, along, rows);
    for (int r = 0; r < rows; ++r) {
      out.push_back({cx[static_cast<std::size_t>(c)], ry[static_cast<std::size_t>(r)],
                     cx[static_cast<std::size_t>(c) + 1] - cx[static_cast<std::size_t>(c)],
                     ry[static_cast<std::size_t>(r) + 1] - ry[static_cast<std::size_t>(r)]});
    }
  }
  return out;
}

std::vector<TArrangeRect> Cascade(int count, const TArrangeRect& area, int step) {
  step = std::max(step, 1);
  const int width = std::max(area.width * 3 / 4, std::min(kArrangeMinWidth, area.width));
  const int height = std::max(area.height * 3 / 4, std::min(kArrangeMinHeight, area.height));
  // How many steps fit before a window would leave the area.
  const int fit = std::max(1, std::min((area.width - width) / step, (area.height - height) / step) + 1);
  std::vector<TArrangeRect> out(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The window furthest back takes the first place.
    const int place = (count - 1 - i) % fit;
    out[static_cast<std::size_t>(i)] = {area.x + place * step, area.y + place * step, width, height};
  }
  return out;
}

}  // namespace

TArrangeRect PlaceNextCopy(const TArrangeRect& front, int width, int height, const TArrangeRect& area, int step) {
  TArrangeRect r{front.x + step, front.y + step, std::min(width, area.width), std::min(height, area.height)};
  if (r.x + r.width > area.x + area.width || r.y + r.height > area.y + area.height) {
    r.x = area.x;
    r.y = area.y;
  }
  r.x = std::max(r.x, area.x);
  r.y = std::max(r.y, area.y);
  return r;
}

std::vector<TArrangeRect> ArrangeWindows(TArrangeKind kind, int count, const TArrangeRect& area, int step) {
  if (count <= 0 || area.width <= 0 || area.height <= 0) return {};
  if (kind == TArrangeKind::Cascade) return Cascade(count, area, step);
  const bool stacked = kind == TArrangeKind::Stacked;
  std::vector<TArrangeRect> out = Tile(count, stacked ? area.height : area.width, stacked ? area.width : area.height);
  for (TArrangeRect& r : out) {
    if (stacked) {
      std::swap(r.x, r.y);
      std::swap(r.width, r.height);
    }
    r.x += area.x;
    r.y += area.y;
    r.width = std::max(r.width, kArrangeMinWidth);
    r.height = std::max(r.height, kArrangeMinHeight);
  }
  return out;
}

TArrangeRect FitOnScreens(const TArrangeRect& frame, const std::vector<TArrangeRect>& screens) {
  if (screens.empty()) return frame;
  // 64 bits: a stored size may be anything an int holds.
  using L = long long;
  auto overlap = [&](const TArrangeRect& s) {
    const L w = std::min<L>(L{frame.x} + frame.width, L{s.x} + s.width) - std::max<L>(frame.x, s.x);
    const L h = std::min<L>(L{frame.y} + frame.height, L{s.y} + s.height) - std::max<L>(frame.y, s.y);
    return w > 0 && h > 0 ? w * h : L{0};
  };
  // How far the frame's corner is from the screen (0 on it).
  auto distance = [&](const TArrangeRect& s) {
    const L dx = frame.x < s.x ? L{s.x} - frame.x : frame.x >= L{s.x} + s.width ? L{frame.x} - (L{s.x} + s.width - 1) : 0;
    const L dy = frame.y < s.y ? L{s.y} - frame.y : frame.y >= L{s.y} + s.height ? L{frame.y} - (L{s.y} + s.height - 1) : 0;
    return dx * dx + dy * dy;
  };
  std::size_t best = 0;
  bool onSome = false;
  for (std::size_t k = 0; k < screens.size(); ++k) {
    if (overlap(screens[k]) > overlap(screens[best])) best = k;
    onSome = onSome || overlap(screens[k]) > 0;
  }
  if (!onSome) {
    for (std::size_t k = 0; k < screens.size(); ++k) {
      if (distance(screens[k]) < distance(screens[best])) best = k;
    }
  }
  const TArrangeRect& s = screens[best];
  TArrangeRect r = frame;
  r.width = std::clamp(frame.width, 1, std::max(1, s.width));
  r.height = std::clamp(frame.height, 1, std::max(1, s.height));
  if (!onSome) {
    r.x = std::clamp(frame.x, s.x, s.x + s.width - r.width);
    r.y = std::clamp(frame.y, s.y, s.y + s.height - r.height);
  }
  return r;
}

}  // namespace lumora
