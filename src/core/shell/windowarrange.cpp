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

}  // namespace lumora
