/*
 * Turns the occurrences of a keyword into a picture of coloured dots and writes it as a JPEG.
 * SonarSearch or SonarFromMatches collects the matches, and FillPositions converts their UTF-8
 * offsets to code page 932 positions. SonarPlace maps those positions to dots, which SonarDraw
 * paints. Matches, positions and dots share one index, so the result of SonarHitTest also selects
 * the match. SonarDraw does not erase earlier dots, so SonarClear has to come before a redraw.
 */
#include "core/analysis/sonar.h"

#include <jpeglib.h>
#include <sys/stat.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "core/document/marlfileunit.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

constexpr std::size_t kProgressStep = 1 << 20;

// Code page 932 positions of the matches, in one walk over the text.
void FillPositions(std::string_view text, TSonarHits& hits) {
  hits.positions.clear();
  hits.positions.reserve(hits.matches.size());
  std::uint64_t width = 0;
  std::size_t at = 0;
  for (const TSonarMatch& m : hits.matches) {
    // Measures only the text since the previous match, so the offsets must not decrease: the
    // unsigned subtraction would wrap. Searching "あいあ" for "あ" gives offsets 0 and 6, hence
    // positions 1 and 5 and a text length of 6.
    width += Cp932Width(text.substr(at, m.offset - at));
    at = m.offset;
    hits.positions.push_back(width + 1);
  }
  hits.textLength = width + Cp932Width(text.substr(at));
  // The gaps, with the first counted from 0, add up to the last position, so one division gives
  // their mean: positions 1 and 5 give 5 / 2 = 2.
  hits.averageGap = hits.positions.empty() ? 0 : hits.positions.back() / hits.positions.size();
}

// The right and bottom edges are exclusive, and the rectangle is clipped to the picture.
void Fill(TSonarPicture& p, int x0, int y0, int x1, int y1, TRgb c) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, p.width);
  y1 = std::min(y1, p.height);
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* row = p.rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x0)) * 3;
    for (int x = x0; x < x1; ++x) {
      *row++ = c.r;
      *row++ = c.g;
      *row++ = c.b;
    }
  }
}

void Put(TSonarPicture& p, int x, int y, TRgb c) {
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
  std::uint8_t* px = p.rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 3;
  px[0] = c.r;
  px[1] = c.g;
  px[2] = c.b;
}

// A circle in a 5 × 5 box: outline 'o', inside 'i', corners left as they are.
constexpr const char* kDotShape[kSonarDotSize] = {".ooo.", "oiiio", "oiiio", "oiiio", ".ooo."};

// libjpeg's default error handler ends the process; this one jumps back.
struct TJpegError {
  // Must stay the first member: JpegErrorExit gets a pointer to mgr and casts it to the whole
  // struct.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return. The message is formatted before the jump,
// while cinfo still describes the error.
extern "C" void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Only plain C data lives across setjmp here, so the jump skips no destructor.
bool EncodeJpegC(const std::uint8_t* rgb, int width, int height, int quality, unsigned char** out,
                 unsigned long* size, char* message) {
  jpeg_compress_struct cinfo;
  TJpegError err;
  // Zeroed fields let the error path call jpeg_destroy_compress even if creating the object is
  // what failed.
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.message[0] = '\0';
  // Set before the first libjpeg call that can fail; a jump from JpegErrorExit arrives here with a
  // nonzero value.
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::strncpy(message, err.message, JMSG_LENGTH_MAX);
    return false;
  }
  jpeg_create_compress(&cinfo);
  // libjpeg allocates the buffer with malloc and the caller has to free it. The address and size
  // are final only after jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, out, size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so it is set first; the quality comes afterwards
  // because the defaults would overwrite it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  while (cinfo.next_scanline < cinfo.image_height) {
    // The cast only satisfies the libjpeg signature; the compressor does not write to the row.
    // jpeg_write_scanlines advances next_scanline.
    JSAMPROW row = const_cast<JSAMPROW>(rgb + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

TSonarHits SonarSearch(std::string_view text, const TSonarFind& find, const std::function<void(double)>& progress,
                       const std::atomic<bool>* stop) {
  TSonarHits hits;
  std::size_t from = 0;
  std::size_t reported = 0;
  // Equality is allowed so that find can still report an empty match at the very end.
  while (from <= text.size()) {
    if (stop && stop->load(std::memory_order_relaxed)) {
      hits.stopped = true;
      break;
    }
    const std::optional<TSonarMatch> m = find(text, from);
    // A matcher that answers outside the text or before from ends the search
    // instead of looping.
    if (!m || m->offset < from || m->offset > text.size() || m->length > text.size() - m->offset) break;
    // Tested only once a further match is in hand, so exactly kSonarHitLimit matches leave limited
    // false.
    if (hits.matches.size() == kSonarHitLimit) {
      hits.limited = true;
      break;
    }
    hits.matches.push_back(*m);
    from = m->offset + m->length;
    if (m->length == 0) {
      if (from == text.size()) break;
      // Steps over a whole UTF-8 sequence, so the next search does not start inside a character.
      from += Utf8SeqLength(static_cast<unsigned char>(text[from]));
    }
    if (progress && from - reported >= kProgressStep) {
      reported = from;
      progress(text.empty() ? 1.0 : static_cast<double>(from) / static_cast<double>(text.size()));
    }
  }
  // Also runs after a stop or at the limit, so positions always correspond to the matches kept.
  FillPositions(text, hits);
  return hits;
}

TSonarHits SonarFromMatches(std::string_view text, std::span<const TSonarMatch> matches) {
  TSonarHits hits;
  for (const TSonarMatch& m : matches) {
    if (m.offset > text.size() || m.length > text.size() - m.offset) break;
    // The first match out of order ends the list, because FillPositions needs ascending offsets.
    // Equal offsets pass.
    if (!hits.matches.empty() && m.offset < hits.matches.back().offset) break;
    if (hits.matches.size() == kSonarHitLimit) {
      hits.limited = true;
      break;
    }
    hits.matches.push_back(m);
  }
  FillPositions(text, hits);
  return hits;
}

// The returned function owns its copy of the keyword. As SonarSearch resumes at the end of a
// match, hits do not overlap: "aa" in "aaaa" is found at 0 and 2.
TSonarFind SonarSubstringFind(std::string keyword) {
  return [keyword = std::move(keyword)](std::string_view text, std::size_t from) -> std::optional<TSonarMatch> {
    if (keyword.empty() || from > text.size()) return std::nullopt;
    const std::size_t at = text.find(keyword, from);
    if (at == std::string_view::npos) return std::nullopt;
    return TSonarMatch{at, keyword.size()};
  };
}

TRgb RgbOf(TSonarColour colour) {
  switch (colour) {
    case TSonarColour::Red:
      return {255, 0, 0};
    case TSonarColour::Yellow:
      return {255, 255, 0};
    case TSonarColour::Blue:
      return {0, 0, 255};
    case TSonarColour::Green:
      break;
  }
  // Green shares this return with values outside the enumeration.
  return {0, 128, 0};
}

// With an average of 100, gaps up to 49 are red, 50 to 99 yellow, 100 to 200 green, and 201 or
// more blue.
TSonarColour SonarGapColour(std::uint64_t gap, std::uint64_t average) {
  if (2 * gap < average) return TSonarColour::Red;
  if (gap < average) return TSonarColour::Yellow;
  if (gap > 2 * average) return TSonarColour::Blue;
  return TSonarColour::Green;
}

// A 105 × 117 picture has a raster of 100 × 100. In a text of 1000 bytes, position 255 gives d =
// 2550, so x = 50 and y = 25 + 12 = 37.
std::vector<TSonarDot> SonarPlace(const TSonarHits& hits, std::uint64_t textLength, int width, int height) {
  std::vector<TSonarDot> dots;
  const long long rasterWidth = static_cast<long long>(width) - kSonarRightMargin;
  const long long rasterHeight = static_cast<long long>(height) - kSonarTop - kSonarBottomMargin;
  if (rasterWidth <= 0 || rasterHeight <= 0 || textLength == 0) return dots;
  // The product of position and area can exceed 64 bits.
  __extension__ using u128 = unsigned __int128;
  const u128 area = static_cast<u128>(rasterWidth) * static_cast<u128>(rasterHeight);
  dots.reserve(hits.positions.size());
  std::uint64_t previous = 0;
  for (const std::uint64_t p : hits.positions) {
    // d = p × area / textLength, rounded half to even, in exact integers.
    const u128 num = static_cast<u128>(p) * area;
    u128 d = num / textLength;
    const u128 rem2 = (num % textLength) * 2;
    // Doubling the remainder compares it with one half without fractions; on a tie only an odd d
    // goes up, so 2.5 gives 2 and 3.5 gives 4.
    if (rem2 > textLength || (rem2 == textLength && (d & 1) != 0)) ++d;
    TSonarDot dot;
    dot.x = static_cast<int>(d % static_cast<u128>(rasterWidth));
    const u128 row = d / static_cast<u128>(rasterWidth) + kSonarTop;
    // A textLength smaller than the one searched can push a row far below the picture; the clamp
    // keeps the conversion to int in range.
    dot.y = row > static_cast<u128>(INT32_MAX) ? INT32_MAX : static_cast<int>(row);
    dot.colour = SonarGapColour(p - previous, hits.averageGap);
    previous = p;
    dots.push_back(dot);
  }
  return dots;
}

// The last hit wins because SonarDraw paints later dots over earlier ones. Distances run from the
// corner, not the centre, and 9 is the largest accepted. long long keeps the subtraction from
// overflowing for clamped rows.
int SonarHitTest(std::span<const TSonarDot> dots, int x, int y) {
  int found = -1;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    const long long dx = static_cast<long long>(x) - dots[i].x;
    const long long dy = static_cast<long long>(y) - dots[i].y;
    if (dx > -10 && dx < 10 && dy > -10 && dy < 10) found = static_cast<int>(i);
  }
  return found;
}

// The members are initialised in declaration order, so rgb is sized from the clamped width and
// height; 255 makes it white.
TSonarPicture::TSonarPicture(int w, int h)
    : width(std::max(w, 0)), height(std::max(h, 0)),
      rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 255) {}

// Does no range check: x and y must lie inside the picture.
TRgb TSonarPicture::Pixel(int x, int y) const {
  const std::uint8_t* px = rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  return {px[0], px[1], px[2]};
}

void SonarClear(TSonarPicture& picture) { std::fill(picture.rgb.begin(), picture.rgb.end(), std::uint8_t{255}); }

void SonarDraw(TSonarPicture& picture, std::span<const TSonarDot> dots) {
  const TRgb black{0, 0, 0};
  for (const TSonarDot& dot : dots) {
    // Besides saving work, this keeps dot.y + r from overflowing when SonarPlace has clamped the
    // row to INT32_MAX. Dots partly outside go on to Put, which clips each pixel.
    if (dot.x >= picture.width || dot.y >= picture.height) continue;
    const TRgb fill = RgbOf(dot.colour);
    for (int r = 0; r < kSonarDotSize; ++r) {
      for (int c = 0; c < kSonarDotSize; ++c) {
        const char k = kDotShape[r][c];
        if (k == 'o') Put(picture, dot.x + c, dot.y + r, black);
        if (k == 'i') Put(picture, dot.x + c, dot.y + r, fill);
      }
    }
  }
  // Painted last so that the band covers any dot reaching into it.
  Fill(picture, 0, 0, picture.width, kSonarTop, {0, 255, 255});
}

std::string SonarCaption(std::string_view keyword, std::size_t count, std::string_view documentPath) {
  const std::size_t slash = documentPath.rfind('/');
  // An empty path, or one ending in a slash, leaves no name and gets 無題 below.
  const std::string_view name = slash == std::string_view::npos ? documentPath : documentPath.substr(slash + 1);
  std::string caption = "\"";
  caption += keyword;
  caption += "\"（";
  caption += std::to_string(count);
  caption += "） /";
  caption += name.empty() ? std::string_view("無題") : name;
  caption += " / ルモラ";
  caption += " Ver1.42";
  return caption;
}

std::string SonarSaveFileName(std::string_view keyword) {
  std::string name;
  // A zero byte would cut the name short in calls that take C strings. Neither byte occurs inside
  // a multibyte UTF-8 sequence, so replacing byte by byte is enough.
  for (char c : keyword) name.push_back(c == '/' || c == '\0' ? '_' : c);
  return name + ".jpg";
}

std::string EncodeSonarJpeg(const TSonarPicture& picture, int quality) {
  if (picture.width <= 0 || picture.height <= 0) throw std::runtime_error("保存する画像がありません。");
  unsigned char* out = nullptr;
  unsigned long size = 0;
  char message[JMSG_LENGTH_MAX] = {};
  const bool ok = EncodeJpegC(picture.rgb.data(), picture.width, picture.height, std::clamp(quality, 1, 100), &out,
                              &size, message);
  std::string bytes;
  if (ok && out) bytes.assign(reinterpret_cast<const char*>(out), size);
  std::free(out);
  if (!ok) throw std::runtime_error(std::string("JPEG画像を作成できませんでした。") + message);
  return bytes;
}

void WriteSonarFile(const std::string& path, const std::string& bytes) {
  // A FIFO or device in the picture's place is not replaced by a plain file.
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file passes. When stat fails, as for a new
  // file, the write goes ahead.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw TFileError(path + "\r" + "は通常のファイルではないため，保存できません。", EINVAL);
  WriteWholeFile(path, bytes);
}

void WriteSonarJpeg(const std::string& path, const TSonarPicture& picture, int quality) {
  std::string bytes;
  try {
    // Encoding finishes before the file is touched, so a failure here leaves an existing picture
    // as it was.
    bytes = EncodeSonarJpeg(picture, quality);
  } catch (const std::runtime_error& e) {
    throw TFileError(e.what(), 0);
  }
  // Outside the try block, so that a TFileError from the write keeps its own error code.
  WriteSonarFile(path, bytes);
}

}  // namespace lumora
