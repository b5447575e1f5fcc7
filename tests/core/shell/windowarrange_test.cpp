#include "core/shell/windowarrange.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

const TArrangeRect kArea{10, 20, 1001, 703};  // odd sizes: no pixel may be lost in the split

bool Overlap(const TArrangeRect& a, const TArrangeRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(ArrangeWindows, TilesCoverTheAreaExactly) {
  for (TArrangeKind kind : {TArrangeKind::SideBySide, TArrangeKind::Stacked}) {
    for (int count = 1; count <= 13; ++count) {
      SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << ", count " << count);
      const std::vector<TArrangeRect> r = ArrangeWindows(kind, count, kArea);
      ASSERT_EQ(r.size(), static_cast<std::size_t>(count));
      long long covered = 0;
      for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_GE(r[i].x, kArea.x);
        EXPECT_GE(r[i].y, kArea.y);
        EXPECT_LE(r[i].x + r[i].width, kArea.x + kArea.width);
        EXPECT_LE(r[i].y + r[i].height, kArea.y + kArea.height);
        covered += static_cast<long long>(r[i].width) * r[i].height;
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(r[i], r[j])) << i << " and " << j;
      }
      EXPECT_EQ(covered, static_cast<long long>(kArea.width) * kArea.height);
    }
  }
}

TEST(ArrangeWindows, ShapesOfTheTiles) {
  // Two side by side are two columns; three one above the other are three rows.
  EXPECT_EQ(ArrangeWindows(TArrangeKind::SideBySide, 2, {0, 0, 800, 600}),
            (std::vector<TArrangeRect>{{0, 0, 400, 600}, {400, 0, 400, 600}}));
  EXPECT_EQ(ArrangeWindows(TArrangeKind::Stacked, 3, {0, 0, 800, 600}),
            (std::vector<TArrangeRect>{{0, 0, 800, 200}, {0, 200, 800, 200}, {0, 400, 800, 200}}));
  // Five make three columns; the last one holds a single full-height window.
  const std::vector<TArrangeRect> five = ArrangeWindows(TArrangeKind::SideBySide, 5, {0, 0, 900, 600});
  EXPECT_EQ(five, (std::vector<TArrangeRect>{
                      {0, 0, 300, 300}, {0, 300, 300, 300}, {300, 0, 300, 300}, {300, 300, 300, 300}, {600, 0, 300, 600}}));
  // Stacked is the same grid turned: the last row holds one full-width window.
  EXPECT_EQ(ArrangeWindows(TArrangeKind::Stacked, 5, {0, 0, 600, 900}).back(), (TArrangeRect{0, 600, 600, 300}));
}

TEST(ArrangeWindows, CascadeKeepsEveryCaptionVisible) {
  const std::vector<TArrangeRect> r = ArrangeWindows(TArrangeKind::Cascade, 3, {0, 0, 800, 600}, 30);
  // The front window is the last step down and right, on top of the others.
  EXPECT_EQ(r, (std::vector<TArrangeRect>{{60, 60, 600, 450}, {30, 30, 600, 450}, {0, 0, 600, 450}}));
  // More windows than steps fit: the cascade starts again at the top-left and
  // still stays inside the area.
  const std::vector<TArrangeRect> many = ArrangeWindows(TArrangeKind::Cascade, 12, {0, 0, 800, 600}, 30);
  ASSERT_EQ(many.size(), 12u);
  for (const TArrangeRect& w : many) {
    EXPECT_LE(w.x + w.width, 800);
    EXPECT_LE(w.y + w.height, 600);
  }
  EXPECT_EQ(many.back(), (TArrangeRect{0, 0, 600, 450}));  // the one furthest back
  EXPECT_EQ(many[6], (TArrangeRect{150, 150, 600, 450}));  // 150 / 30 + 1 = 6 places,
  EXPECT_EQ(many[5], (TArrangeRect{0, 0, 600, 450}));      // then round again
}

TEST(ArrangeWindows, NothingToArrangeOrTooLittleRoom) {
  EXPECT_TRUE(ArrangeWindows(TArrangeKind::SideBySide, 0, kArea).empty());
  EXPECT_TRUE(ArrangeWindows(TArrangeKind::Stacked, 3, {0, 0, 0, 600}).empty());
  EXPECT_TRUE(ArrangeWindows(TArrangeKind::Cascade, 3, {0, 0, 800, -1}).empty());
  // Fifty windows side by side on a small screen: none becomes unusably small.
  for (const TArrangeRect& w : ArrangeWindows(TArrangeKind::SideBySide, 50, {0, 0, 640, 480})) {
    EXPECT_GE(w.width, kArrangeMinWidth);
    EXPECT_GE(w.height, kArrangeMinHeight);
  }
  // A step of 0 would pile the cascade up; it still moves.
  const std::vector<TArrangeRect> c = ArrangeWindows(TArrangeKind::Cascade, 2, {0, 0, 800, 600}, 0);
  EXPECT_NE(c[0], c[1]);
}

TEST(PlaceNextCopy, StaysOnTheScreen) {
  const TArrangeRect screen{0, 0, 1366, 768};
  // A step down and right of the front copy while that fits.
  EXPECT_EQ(PlaceNextCopy({100, 50, 900, 600}, 900, 600, screen), (TArrangeRect{128, 78, 900, 600}));
  // Past the bottom edge: back to the top-left, never below the screen.
  EXPECT_EQ(PlaceNextCopy({100, 120, 900, 640}, 900, 640, screen), (TArrangeRect{0, 0, 900, 640}));
  // Larger than the screen: made to fit.
  EXPECT_EQ(PlaceNextCopy({0, 0, 1400, 900}, 1400, 900, {0, 30, 1366, 738}), (TArrangeRect{0, 30, 1366, 738}));
}

TEST(FitOnScreens, SizesAndPlacesFrameOntoTheScreens) {
  const std::vector<TArrangeRect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  const struct {
    const char* name;
    TArrangeRect frame, fitted;
  } cases[] = {
      {"fits: unchanged", {100, 50, 800, 600}, {100, 50, 800, 600}},
      {"on the second screen, partly off its edge: kept", {3000, 900, 800, 600}, {3000, 900, 800, 600}},
      {"a stored width of two thousand million", {0, 0, 2000000000, 2000000000}, {0, 0, 1920, 1080}},
      {"mostly on the second screen: its size", {1900, 10, 5000, 5000}, {1900, 10, 1280, 1024}},
      {"a monitor unplugged to the right", {6000, 200, 800, 600}, {2400, 200, 800, 600}},
      {"far above and left", {-50000, -50000, 640, 480}, {0, 0, 640, 480}},
      {"below the second screen", {2600, 3000, 640, 480}, {2560, 544, 640, 480}},
      {"below, nearer the first", {2000, 3000, 640, 480}, {1280, 600, 640, 480}},
  };
  for (const auto& c : cases) EXPECT_EQ(FitOnScreens(c.frame, two), c.fitted) << c.name;
  EXPECT_EQ(FitOnScreens({5, 6, 7, 8}, {}), (TArrangeRect{5, 6, 7, 8}));
}

}  // namespace
}  // namespace lumora
