// The sonar: where a keyword occurs in the whole document, drawn as dots on a
// raster that stands for the text laid out line by line. A dot's colour tells
// whether its occurrence follows the previous one closely (red) or after a long
// gap (blue).
//
// For the window (the "ソナー" tab):
// - 調査 / Enter: run SonarSearch on a worker thread with the regular-expression
//   matcher as a TSonarFind (an invalid expression: show the matcher's error and
//   keep the old state); show kSonarLimitMessage when hits.limited; then
//   SonarClear the picture, and when hits.positions is not empty SonarPlace +
//   SonarDraw, paint SonarCaption at (0, 0) in black over the picture (wrap
//   picture.rgb in a QImage, Format_RGB888, bytes per line 3 × width) and give
//   the editor the focus back.
// - Resize (tab shown, document not empty): a new picture of the frame's size,
//   SonarClear, and with stored positions SonarPlace + SonarDraw + caption
//   again; no new search. The placement takes the current text length: use
//   hits.textLength while the document is unchanged since the search, and
//   Cp932Width of the text only after an edit (it walks the whole text, about
//   60 ms for 50 MB, where drawing 1000 dots takes a tenth of a millisecond).
// - Double click: SonarHitTest on the dots of the last drawing; select
//   hits.matches[i] in the editor and scroll it into view.
// - 画像保存: propose SonarSaveFileName(keyword), then WriteSonarJpeg.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

inline constexpr std::size_t kSonarHitLimit = 1000;
inline constexpr const char* kSonarLimitMessage = "ソナーは最初の１０００件を描画します。";
inline constexpr const char* kSonarTabCaption = "ソナー";
inline constexpr const char* kSonarKeywordText = "検索語";
inline constexpr const char* kSonarSearchButton = "調査";
inline constexpr const char* kSonarSaveButton = "画像保存";

// Height of the caption band at the top of the picture, and the margins the
// raster keeps free at the right and at the bottom.
inline constexpr int kSonarTop = 12;
inline constexpr int kSonarRightMargin = 5;
inline constexpr int kSonarBottomMargin = 5;
inline constexpr int kSonarDotSize = 5;

// An occurrence in the document text (UTF-8, lines joined with CR LF).
struct TSonarMatch {
  std::size_t offset = 0;  // byte offset
  std::size_t length = 0;  // byte length of the match
  bool operator==(const TSonarMatch&) const = default;
};

// Finds the first occurrence in text that starts at or after from.
using TSonarFind = std::function<std::optional<TSonarMatch>(std::string_view text, std::size_t from)>;

struct TSonarHits {
  std::vector<TSonarMatch> matches;       // at most kSonarHitLimit, in text order
  std::vector<std::uint64_t> positions;   // the same as 1-based code page 932 byte positions
  std::uint64_t averageGap = 0;           // last position div count (the first gap counts from 0)
  std::uint64_t textLength = 0;           // code page 932 byte length of the text searched
  bool limited = false;                   // there were more than kSonarHitLimit
  bool stopped = false;                   // the stop flag ended the search
};

// Every occurrence that find reports, up to the limit. After an empty match
// the next search starts one character further on, so an expression that
// matches the empty string finds each place once (and soon reaches the limit).
// progress, when given, gets the fraction of the text searched; stop, when
// set, ends the search with the hits found so far.
TSonarHits SonarSearch(std::string_view text, const TSonarFind& find,
                       const std::function<void(double)>& progress = {},
                       const std::atomic<bool>* stop = nullptr);

// The same from occurrences found elsewhere (sorted by offset, inside text).
TSonarHits SonarFromMatches(std::string_view text, std::span<const TSonarMatch> matches);

// A TSonarFind for a plain keyword (byte-wise; an empty keyword finds nothing).
TSonarFind SonarSubstringFind(std::string keyword);

enum class TSonarColour { Red, Yellow, Green, Blue };
struct TRgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const TRgb&) const = default;
};
TRgb RgbOf(TSonarColour colour);

// Red when 2 × gap < average, yellow when gap < average, blue when gap >
// 2 × average, green otherwise.
TSonarColour SonarGapColour(std::uint64_t gap, std::uint64_t average);

struct TSonarDot {
  int x = 0, y = 0;  // top-left corner of the dot
  TSonarColour colour = TSonarColour::Green;
  bool operator==(const TSonarDot&) const = default;
};

// Where each position goes on a width × height picture when the text is
// textLength bytes long: d = position / textLength × (width − 5) × (height −
// 17), rounded half to even; x = d mod (width − 5), y = d div (width − 5) + 12.
// Empty when the picture leaves no raster or the text is empty.
std::vector<TSonarDot> SonarPlace(const TSonarHits& hits, std::uint64_t textLength, int width, int height);

// The index of the last dot whose corner lies within 10 pixels of (x, y) in
// both directions, or -1.
int SonarHitTest(std::span<const TSonarDot> dots, int x, int y);

// An RGB raster, 3 bytes a pixel, rows top to bottom.
struct TSonarPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  TSonarPicture() = default;
  TSonarPicture(int w, int h);
  TRgb Pixel(int x, int y) const;
};

// White everywhere.
void SonarClear(TSonarPicture& picture);
// Each dot as a 5-pixel circle with a black outline filled with its colour,
// then the aqua caption band over the top 12 rows. Parts outside are clipped.
void SonarDraw(TSonarPicture& picture, std::span<const TSonarDot> dots);

// The caption: "keyword"（count） /file name / ルモラ Ver1.42, "無題" for a
// document without a name.
std::string SonarCaption(std::string_view keyword, std::size_t count, std::string_view documentPath);

// The name the save dialog proposes: the keyword + ".jpg" ("/" cannot be part
// of a file name and becomes "_").
std::string SonarSaveFileName(std::string_view keyword);

// An encoded picture written whole through the safe writer; a FIFO or device
// at path is refused. Throws TFileError with a Japanese message.
void WriteSonarFile(const std::string& path, const std::string& bytes);
// The picture as a baseline JPEG, through WriteSonarFile.
// Throws TFileError with a Japanese message.
void WriteSonarJpeg(const std::string& path, const TSonarPicture& picture, int quality = 90);
// The JPEG bytes (for tests and the clipboard). Throws std::runtime_error.
std::string EncodeSonarJpeg(const TSonarPicture& picture, int quality = 90);

}  // namespace lumora
