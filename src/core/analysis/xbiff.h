// The spreadsheet writer: an Excel 2.1 (BIFF2) worksheet built in memory and
// written in one piece, and the typing of comma-text fields into cells.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

enum class TBiffCellKind { None, Integer, Number, Label };

// How a field becomes a cell; value is set for Integer and Number.
TBiffCellKind BiffCellKindOf(std::string_view field, double& value);

// The first bytes of a code page 932 string, at most max, without splitting a
// two-byte character.
std::string_view CutSjis(std::string_view sjis, std::size_t max);

// Record writer: BOF, CODEPAGE 932, DIMENSIONS, four FONTs, the cells, EOF.
// Created with the number of rows and columns (the DIMENSIONS
// record adds 2 to each); Close appends EOF and writes the file, which is
// created or replaced. Throws TFileError when it cannot be written.
class TWriteBiff {
 public:
  TWriteBiff(std::string fileName, int rows, int columns);
  ~TWriteBiff();
  TWriteBiff(const TWriteBiff&) = delete;
  TWriteBiff& operator=(const TWriteBiff&) = delete;

  void WriteInteger(int row, int column, std::uint16_t value);
  void WriteNumber(int row, int column, double value);
  // Text is UTF-8; the cell holds it in code page 932, cut to 255 bytes.
  void WriteLabel(int row, int column, std::string_view text);
  // Types the field by BiffCellKindOf and writes it (nothing for an empty field).
  void WriteField(int row, int column, std::string_view field);
  void Close();

  const std::string& Buffer() const { return buffer_; }

 private:
  void Record(std::uint16_t type, std::string_view data);
  void CellHeader(std::string& data, int row, int column);

  std::string fileName_;
  std::string buffer_;
  bool closed_ = false;
};

// Rows of a BIFF2 sheet are numbered in 16 bits; a longer table cannot be
// written without losing rows.
inline constexpr std::size_t kBiffMaxLines = 65532;
inline constexpr const char* kBiffTooManyRows =
    "行数が多すぎて xls (Excel 2.1) 形式では書き出せません（65532 行まで）。"
    "ファイル名の拡張子を .xlsx か .csv にしてください。";

class TXBiff {
 public:
  std::function<void(TXBiff& sender, int progress)> OnProgress;

  // Writes the comma-text lines as a worksheet: the first line fixes the
  // columns. No lines: nothing is written. Throws TFileError.
  void Write(const std::string& fileName, const std::vector<std::string>& lines);
};

}  // namespace lumora
