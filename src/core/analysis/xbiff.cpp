/*
 * Builds a BIFF2 worksheet in memory from comma-text lines and writes it to disk in one go.
 * TXBiff::Write splits each line and hands its fields to TWriteBiff, where BiffCellKindOf decides
 * whether a field becomes an integer, a number, a label or no cell. Each cell ends up in Record,
 * which appends to the shared buffer_. The constructor puts the leading records there, so cells
 * can follow at once, and Close must come last because it adds the end record and saves the
 * buffer.
 */
#include "core/analysis/xbiff.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/document/safewrite.h"
#include "core/text/cp932.h"
#include "core/text/textutil.h"

namespace lumora {
namespace {

constexpr std::uint16_t kBof = 0x0009;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kDimensions = 0x0000;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kInteger = 0x0002;
constexpr std::uint16_t kNumber = 0x0003;
constexpr std::uint16_t kLabel = 0x0004;
constexpr std::uint16_t kEof = 0x000A;

// "ＭＳ Ｐゴシック" in code page 932.
constexpr char kFontName[] = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";

// Low byte first, whatever the host's byte order: 932 (0x03A4) is stored as A4 03.
void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count as
// blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

// Accepts only an optional leading minus, digits and at most one point; anything else stays text,
// so "1e5", "+5" and "1 000" are labels. value is 0 unless the result is Integer or Number.
TBiffCellKind BiffCellKindOf(std::string_view field, double& value) {
  value = 0;
  if (field.empty()) return TBiffCellKind::None;
  std::string_view trimmed = field;
  while (!trimmed.empty() && IsBlank(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.remove_suffix(1);
  if (trimmed == "-" || trimmed == ".") return TBiffCellKind::Label;
  if (field.find(' ') != std::string_view::npos || field.find("\u3000") != std::string_view::npos)
    return TBiffCellKind::Label;
  if (std::string_view("-.1234567890").find(field[0]) == std::string_view::npos) return TBiffCellKind::Label;
  for (std::size_t i = 1; i < field.size(); ++i)
    if (std::string_view("1234567890.").find(field[i]) == std::string_view::npos) return TBiffCellKind::Label;
  const auto dots = std::count(field.begin(), field.end(), '.');
  if (dots > 1) return TBiffCellKind::Label;
  const char* b = field.data();
  const char* e = b + field.size();
  // from_chars does not take a leading '.'; read "-.5" as "-0.5".
  std::string buffer;
  if (dots == 1) {
    const std::size_t dot = field.find('.');
    const bool digitBefore = dot > 0 && field[dot - 1] != '-';
    const bool digitAfter = dot + 1 < field.size();
    // A lone point (".", "-.") carries no value: keep it as text.
    if (!digitBefore && !digitAfter) return TBiffCellKind::Label;
    // For "-.5" dot is 1 and the character before it is the minus, so the buffer becomes "-" + "0"
    // + ".5". b and e then point into buffer, which has to outlive the parse.
    if (!digitBefore) {
      buffer.assign(field.substr(0, dot));
      buffer += '0';
      buffer += field.substr(dot);
      b = buffer.data();
      e = b + buffer.size();
    }
  }
  double v = 0;
  const auto r = std::from_chars(b, e, v);
  // A digit string too long for a double would be infinity: keep it as text.
  if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v)) return TBiffCellKind::Label;
  value = v;
  // A point forces Number even for a whole value: "3.0" is a Number, "3" an Integer. Without one,
  // "32767" is still an Integer, while "32768" and "-1" become Numbers.
  if (dots == 1) return TBiffCellKind::Number;
  if (v >= 0 && v <= 32767) {
    value = std::fabs(v);  // "-0" is the integer 0
    return TBiffCellKind::Integer;
  }
  return TBiffCellKind::Number;
}

// Steps by whole characters: with max 3, two double-byte characters are cut to 2 bytes, since the
// second would end at 4. A lead byte at the very end counts as one byte.
std::string_view CutSjis(std::string_view sjis, std::size_t max) {
  std::size_t i = 0;
  while (i < sjis.size()) {
    const std::size_t len = cp932::IsLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
    if (i + len > max) break;
    i += len;
  }
  return sjis.substr(0, i);
}

TWriteBiff::TWriteBiff(std::string fileName, int rows, int columns) : fileName_(std::move(fileName)) {
  std::string data;
  Put16(data, 0x0002);
  Put16(data, 0x0010);
  Record(kBof, data);
  // Labels and the font name are code page 932 bytes. A reader on a system
  // whose own code page is not 932 (LibreOffice on Linux) shows them as
  // mojibake unless the sheet names its code page.
  data.clear();
  Put16(data, 932);
  Record(kCodePage, data);
  data.clear();
  Put16(data, 0);
  // Must fit 16 bits: for 65532 lines Write passes 65533, which gives 65535 here, the largest
  // value possible.
  Put16(data, static_cast<std::uint16_t>(rows + 2));
  Put16(data, 0);
  Put16(data, static_cast<std::uint16_t>(columns + 2));
  Record(kDimensions, data);
  // The four font records differ only in flags. The name is preceded by its byte length, and the -
  // 1 leaves out the terminating NUL.
  for (const std::uint16_t flags : {0, 1, 2, 4}) {
    data.clear();
    Put16(data, 220);
    Put16(data, flags);
    data.push_back(static_cast<char>(sizeof kFontName - 1));
    data.append(kFontName, sizeof kFontName - 1);
    Record(kFont, data);
  }
}

TWriteBiff::~TWriteBiff() {
  if (closed_) return;
  try {
    Close();
  } catch (...) {
    // Nobody is left to tell; Close is called explicitly where it matters.
  }
}

// Frames a record as type, payload length, payload. The length field has 16 bits, so data must
// stay below 65536 bytes.
void TWriteBiff::Record(std::uint16_t type, std::string_view data) {
  Put16(buffer_, type);
  Put16(buffer_, static_cast<std::uint16_t>(data.size()));
  buffer_.append(data);
}

void TWriteBiff::CellHeader(std::string& data, int row, int column) {
  Put16(data, static_cast<std::uint16_t>(row));
  Put16(data, static_cast<std::uint16_t>(column));
  data.append(3, '\0');
}

void TWriteBiff::WriteInteger(int row, int column, std::uint16_t value) {
  std::string data;
  CellHeader(data, row, column);
  Put16(data, value);
  Record(kInteger, data);
}

void TWriteBiff::WriteNumber(int row, int column, double value) {
  std::string data;
  CellHeader(data, row, column);
  std::uint64_t bits;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  // Emits the bit pattern from the lowest byte up, so 1.0 ends in F0 3F on any host.
  for (int k = 0; k < 8; ++k) data.push_back(static_cast<char>((bits >> (8 * k)) & 0xFF));
  Record(kNumber, data);
}

void TWriteBiff::WriteLabel(int row, int column, std::string_view text) {
  const std::string sjis = Utf8ToSjis(text);
  // Cutting follows the conversion because the limit counts code page 932 bytes; 255 is the most
  // the one-byte length below can hold.
  const std::string_view cut = CutSjis(sjis, 255);
  std::string data;
  CellHeader(data, row, column);
  data.push_back(static_cast<char>(cut.size()));
  data.append(cut);
  Record(kLabel, data);
}

void TWriteBiff::WriteField(int row, int column, std::string_view field) {
  double value = 0;
  switch (BiffCellKindOf(field, value)) {
    case TBiffCellKind::None: break;
    // The cast loses nothing, as Integer is returned only for whole values from 0 to 32767.
    case TBiffCellKind::Integer: WriteInteger(row, column, static_cast<std::uint16_t>(value)); break;
    case TBiffCellKind::Number: WriteNumber(row, column, value); break;
    case TBiffCellKind::Label: WriteLabel(row, column, field); break;
  }
}

void TWriteBiff::Close() {
  if (closed_) return;
  // Set before the write, so when WriteWholeFile throws, neither a second Close nor the destructor
  // appends another end record or tries again.
  closed_ = true;
  Record(kEof, {});
  WriteWholeFile(fileName_, buffer_);
}

void TXBiff::Write(const std::string& fileName, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  const std::size_t columns = SplitCommaList(lines[0]).size();
  const std::size_t count = lines.size();
  // Checked before the writer exists, because its destructor would otherwise still produce a file.
  if (count > kBiffMaxLines || columns > 253) throw TFileError(kBiffTooManyRows, EFBIG);
  // Reports progress 0 on every way out from here, exceptions included. Declared before writer, it
  // is destroyed after it.
  struct TProgressReset {
    TXBiff& self;
    ~TProgressReset() {
      if (self.OnProgress) self.OnProgress(self, 0);
    }
  } reset{*this};
  TWriteBiff writer(fileName, static_cast<int>(count) + 1, static_cast<int>(columns) + 1);
  std::size_t written = 0;
  const std::size_t total = columns * count;
  for (std::size_t j = 0; j < count; ++j) {
    const std::vector<std::string> fields = SplitCommaList(lines[j]);
    // Fields beyond the first line's column count are dropped. Missing ones write no cell but
    // still count as written, so progress reaches 100: with 2 columns and 3 lines it reports 33,
    // 66, 100.
    for (std::size_t k = 0; k < columns; ++k) {
      if (k < fields.size()) writer.WriteField(static_cast<int>(j), static_cast<int>(k), fields[k]);
      ++written;
    }
    if (OnProgress) OnProgress(*this, total ? static_cast<int>(written * 100 / total) : 100);
  }
  writer.Close();
}

}  // namespace lumora
