#include "core/analysis/sonar.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/document/marlfileunit.h"
#include "tempdir.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using C = TSonarColour;

// A text with the keyword at the given 1-based byte positions and ASCII filler.
std::string TextWithHits(std::size_t length, std::initializer_list<std::size_t> positions, const std::string& key) {
  std::string text(length, '.');
  for (std::size_t p : positions) text.replace(p - 1, key.size(), key);
  return text;
}

std::vector<C> Colours(const std::vector<TSonarDot>& dots) {
  std::vector<C> out;
  for (const auto& d : dots) out.push_back(d.colour);
  return out;
}

TEST(SonarSearch, GapsAndColours) {
  struct Case {
    std::initializer_list<std::size_t> positions;
    std::uint64_t average;
    std::vector<C> colours;
  };
  for (const Case& c : {
           // Gaps 30 30 30 110, average 50: 2 × 30 is not below 50 but 30 is.
           Case{{30, 60, 90, 200}, 50, {C::Yellow, C::Yellow, C::Yellow, C::Blue}},
           Case{{10, 20, 30, 200}, 50, {C::Red, C::Red, C::Red, C::Blue}},
           // The first gap counts from position 0; equal gaps are green.
           Case{{100, 200, 300}, 100, {C::Green, C::Green, C::Green}},
           Case{{1}, 1, {C::Green}},
       }) {
    const std::string text = TextWithHits(400, c.positions, "ab");
    const TSonarHits hits = SonarSearch(text, SonarSubstringFind("ab"));
    EXPECT_EQ(hits.positions, std::vector<std::uint64_t>(c.positions));
    EXPECT_EQ(hits.averageGap, c.average);
    EXPECT_EQ(hits.textLength, 400u);
    EXPECT_FALSE(hits.limited);
    EXPECT_EQ(Colours(SonarPlace(hits, hits.textLength, 405, 417)), c.colours);
  }
  EXPECT_EQ(SonarGapColour(24, 50), C::Red);
  EXPECT_EQ(SonarGapColour(25, 50), C::Yellow);
  EXPECT_EQ(SonarGapColour(100, 50), C::Green);
  EXPECT_EQ(SonarGapColour(101, 50), C::Blue);
}

TEST(SonarSearch, PositionsAreCodePage932Bytes) {
  // あ is three bytes of UTF-8 but two of code page 932; ｱ (half-width) one.
  const std::string text = "ああｱ東京\r\n東京";
  const TSonarHits hits = SonarSearch(text, SonarSubstringFind("東京"));
  EXPECT_EQ(hits.positions, (std::vector<std::uint64_t>{6, 12}));
  EXPECT_EQ(hits.matches, (std::vector<TSonarMatch>{{9, 6}, {17, 6}}));
  EXPECT_EQ(hits.textLength, 15u);
  EXPECT_EQ(hits.averageGap, 6u);
}

TEST(SonarSearch, StopsAtTheLimit) {
  std::string text;
  for (int i = 0; i < 1001; ++i) text += "x東京";
  TSonarHits hits = SonarSearch(text, SonarSubstringFind("東京"));
  EXPECT_TRUE(hits.limited);
  EXPECT_EQ(hits.matches.size(), kSonarHitLimit);
  EXPECT_EQ(hits.positions.back(), 1000u * 5 - 3);

  text.resize(text.size() - 7);  // exactly 1000: no message
  hits = SonarSearch(text, SonarSubstringFind("東京"));
  EXPECT_FALSE(hits.limited);
  EXPECT_EQ(hits.matches.size(), kSonarHitLimit);

  // An expression that matches the empty string finds each place once and
  // reaches the limit instead of finding one place a thousand times.
  const TSonarFind empty = [](std::string_view, std::size_t from) { return TSonarMatch{from, 0}; };
  hits = SonarSearch("あい", empty);
  EXPECT_EQ(hits.matches, (std::vector<TSonarMatch>{{0, 0}, {3, 0}, {6, 0}}));
  hits = SonarSearch(std::string(2000, 'a'), empty);
  EXPECT_TRUE(hits.limited);
  EXPECT_EQ(hits.positions[999], 1000u);

  // A matcher that answers behind its start ends the search instead of looping.
  hits = SonarSearch("abc", [](std::string_view, std::size_t) { return TSonarMatch{0, 1}; });
  EXPECT_EQ(hits.matches.size(), 1u);
}

TEST(SonarSearch, NothingFoundAndStop) {
  const TSonarHits none = SonarSearch("東京", SonarSubstringFind("大阪"));
  EXPECT_TRUE(none.positions.empty());
  EXPECT_EQ(none.averageGap, 0u);
  EXPECT_TRUE(SonarPlace(none, none.textLength, 400, 400).empty());
  EXPECT_TRUE(SonarSearch("abc", SonarSubstringFind("")).positions.empty());

  std::atomic<bool> stop{true};
  const TSonarHits stopped = SonarSearch("aaaa", SonarSubstringFind("a"), {}, &stop);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_TRUE(stopped.matches.empty());
}

TEST(SonarSearch, HitsFoundElsewhere) {
  const std::string text = "東京 東京 東京";
  const std::vector<TSonarMatch> matches = {{0, 6}, {7, 6}, {14, 6}};
  const TSonarHits hits = SonarFromMatches(text, matches);
  EXPECT_EQ(hits.positions, (std::vector<std::uint64_t>{1, 6, 11}));
  // Out of order or outside the text: what comes before stays.
  EXPECT_EQ(SonarFromMatches(text, std::vector<TSonarMatch>{{7, 6}, {0, 6}}).matches.size(), 1u);
  EXPECT_EQ(SonarFromMatches(text, std::vector<TSonarMatch>{{0, 6}, {18, 6}}).matches.size(), 1u);
}

TEST(SonarPlace, RasterBelowTheCaptionBand) {
  struct Case {
    std::uint64_t position, length;
    int width, height, x, y;
  };
  for (const Case c : {
           Case{5000, 10000, 105, 117, 0, 62},   // d = 5000
           Case{1, 10000, 105, 117, 1, 12},      // d = 1
           Case{10000, 10000, 105, 117, 0, 112}, // the last byte: d = 10000
           Case{1, 8, 9, 21, 2, 12},             // d = 1/8 × 4 × 4 = 2
           Case{3, 8, 9, 21, 2, 13},             // d = 6: x 2, y 1 + 12
           Case{1, 32, 9, 21, 0, 12},            // d = 0.5 rounds to 0 (even)
           Case{3, 32, 9, 21, 2, 12},            // d = 1.5 rounds to 2 (even)
           Case{5, 32, 9, 21, 2, 12},            // d = 2.5 rounds to 2 (even)
       }) {
    TSonarHits hits;
    hits.positions = {c.position};
    hits.averageGap = c.position;
    const auto dots = SonarPlace(hits, c.length, c.width, c.height);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].x, c.x) << c.position << "/" << c.length;
    EXPECT_EQ(dots[0].y, c.y) << c.position << "/" << c.length;
  }
  TSonarHits hits;
  hits.positions = {1};
  EXPECT_TRUE(SonarPlace(hits, 10, 5, 100).empty());   // no raster width
  EXPECT_TRUE(SonarPlace(hits, 10, 100, 17).empty());  // no raster height
  EXPECT_TRUE(SonarPlace(hits, 0, 100, 100).empty());
}

TEST(SonarHitTest, LastDotWithinTenPixels) {
  const std::vector<TSonarDot> dots = {{10, 20, C::Red}, {15, 25, C::Blue}, {100, 100, C::Green}};
  EXPECT_EQ(SonarHitTest(dots, 12, 22), 1);   // both near: the later one
  EXPECT_EQ(SonarHitTest(dots, 1, 11), 0);    // 9 away in both directions
  EXPECT_EQ(SonarHitTest(dots, 0, 20), -1);   // 10 away is too far
  EXPECT_EQ(SonarHitTest(dots, 109, 91), 2);
  EXPECT_EQ(SonarHitTest({}, 0, 0), -1);
}

TEST(SonarDraw, DotsBandAndClipping) {
  TSonarPicture picture(40, 40);
  SonarClear(picture);
  SonarDraw(picture, std::vector<TSonarDot>{{10, 20, C::Red}, {37, 37, C::Blue}, {0, 30, C::Green}});
  const TRgb white{255, 255, 255}, black{0, 0, 0}, aqua{0, 255, 255};
  EXPECT_EQ(picture.Pixel(12, 22), (TRgb{255, 0, 0}));  // inside
  EXPECT_EQ(picture.Pixel(12, 20), black);               // outline
  EXPECT_EQ(picture.Pixel(10, 22), black);
  EXPECT_EQ(picture.Pixel(10, 20), white);               // corner of the circle
  EXPECT_EQ(picture.Pixel(15, 22), white);               // past its right edge
  EXPECT_EQ(picture.Pixel(38, 38), (TRgb{0, 0, 255}));   // clipped at the edge
  EXPECT_EQ(picture.Pixel(2, 32), (TRgb{0, 128, 0}));
  for (int x : {0, 20, 39}) {
    EXPECT_EQ(picture.Pixel(x, 0), aqua);
    EXPECT_EQ(picture.Pixel(x, 11), aqua);
    EXPECT_EQ(picture.Pixel(x, 12), white);
  }
  SonarClear(picture);
  EXPECT_EQ(picture.Pixel(12, 22), white);
}

TEST(SonarCaption, TextAndSaveName) {
  EXPECT_EQ(SonarCaption("東京", 12, "/home/u/memo.txt"), "\"東京\"（12） /memo.txt / ルモラ Ver1.42");
  EXPECT_EQ(SonarCaption("a", 1, ""), "\"a\"（1） /無題 / ルモラ Ver1.42");
  EXPECT_EQ(SonarSaveFileName("東京"), "東京.jpg");
  EXPECT_EQ(SonarSaveFileName("a/b"), "a_b.jpg");
}

using SonarJpeg = testing_support::TempDirTest;

TEST_F(SonarJpeg, WrittenWholeAndReadableBack) {
  const fs::path& dir = dir_;
  TSonarPicture picture(64, 48);
  SonarClear(picture);
  SonarDraw(picture, std::vector<TSonarDot>{{30, 30, C::Blue}});
  const std::string path = (dir / "東京.jpg").string();
  WriteSonarJpeg(path, picture);

  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string bytes = ss.str();
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  EXPECT_EQ(cinfo.output_width, 64u);
  EXPECT_EQ(cinfo.output_height, 48u);
  std::vector<unsigned char> rgb(64 * 48 * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rgb.data() + cinfo.output_scanline * 64 * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  const auto at = [&](int x, int y) { return &rgb[static_cast<std::size_t>((y * 64 + x) * 3)]; };
  EXPECT_GT(at(5, 5)[1], 200);   // aqua band: green and blue high, red low
  EXPECT_LT(at(5, 5)[0], 60);
  EXPECT_GT(at(5, 40)[0], 200);  // white
  EXPECT_LT(at(32, 32)[0], 150);  // the dot: dark, though its colour blurs at this size

  // A failed write leaves no file behind and says so in Japanese.
  EXPECT_THROW(WriteSonarJpeg((dir / "no-such-folder" / "x.jpg").string(), picture), TFileError);
  EXPECT_THROW(WriteSonarJpeg((dir / "empty.jpg").string(), TSonarPicture{}), TFileError);
  EXPECT_FALSE(fs::exists(dir / "empty.jpg"));
  const std::string fifo = (dir / "fifo.jpg").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(WriteSonarJpeg(fifo, picture), TFileError);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
}  // namespace lumora
