/*
 * Turns the statistics rows of a word grid into a .xls, .xlsx, .csv or .tsv file chosen by the
 * file name. ExportStatistics counts the lines first, refuses a table its format cannot hold, and
 * then hands the grid to the writer for that format. Each path draws its rows from the shared
 * statistics helpers. The text and .xlsx writers tick a TRowTicker per row, which reports progress
 * and throws TStopped to unwind out of the row loop; ExportStatistics turns that into a false
 * result. StatisticsXlsLoss stands apart and writes nothing.
 */
#include "core/analysis/statexport.h"

#include <dlfcn.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <type_traits>

#include "core/analysis/indexlists.h"
#include "core/analysis/xbiff.h"
#include "core/document/safewrite.h"
#include "core/text/textutil.h"

namespace lumora {

TExportFormat ExportFormatOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  const std::size_t slash = fileName.rfind('/');
  // A dot before the last slash belongs to a directory: in "out.d/list" the dot is at 5 - 2 = 3
  // and the slash at 5, so the name has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return TExportFormat::Xls;
  std::string ext(fileName.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (ext == "xlsx") return TExportFormat::Xlsx;
  if (ext == "csv") return TExportFormat::Csv;
  if (ext == "tsv") return TExportFormat::Tsv;
  return TExportFormat::Xls;
}

namespace {

// Thrown out of a row loop when the caller asks to stop.
struct TStopped {};

// How often a row loop reports progress and asks whether to stop.
constexpr int kRowsPerCheck = 512;

// Keeps references to the caller's two functions, so it must not outlive them. Either function may
// be empty.
class TRowTicker {
 public:
  TRowTicker(int total, const std::function<void(int)>& progress, const std::function<bool()>& stop)
      : total_(total), progress_(progress), stop_(stop) {}
  void Tick() {
    // Counting comes before the test, so the first check falls on row 512 and a shorter table runs
    // through without one.
    if (++done_ % kRowsPerCheck != 0) return;
    if (stop_ && stop_()) throw TStopped{};
    // With 2001 lines, row 512 gives 51200 / 2001 = 25. The product is taken in long long so that
    // large row counts do not overflow.
    if (progress_ && total_ > 0) progress_(static_cast<int>(std::min<long long>(99, done_ * 100LL / total_)));
  }

 private:
  long long done_ = 0;
  int total_;
  const std::function<void(int)>& progress_;
  const std::function<bool()>& stop_;
};

// Walks the rows with the same arguments as the writers do, so the count follows firstOnly.
// Without any rows the result is still 1.
int StatisticsLineCount(const TWordGrid& grid, bool firstOnly) {
  int lines = 1;  // the header
  ForEachStatisticsRow(grid, 0, grid.RowCount() - 1, firstOnly, [&](const TStatisticsRow&) { ++lines; });
  return lines;
}

// Builds the whole file in memory and writes it in one call at the end, so a stop thrown by the
// ticker comes before the target is touched.
void ExportText(const TWordGrid& grid, bool firstOnly, const std::string& fileName, bool tabs, TRowTicker& ticker) {
  // A byte order mark, so that spreadsheet programs read the Japanese as UTF-8
  // instead of the system's code page.
  std::string out = "\xEF\xBB\xBF";
  const auto line = [&](const std::vector<std::string>& fields) {
    if (!tabs) {
      out += JoinCommaText(fields);
    } else {
      // No item holds a TAB or a line break, so fields need no quoting.
      for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k) out.push_back('\t');
        out += fields[k];
      }
    }
    out += "\r\n";
  };
  line(StatisticsHeader());
  ForEachStatisticsRow(grid, 0, grid.RowCount() - 1, firstOnly, [&](const TStatisticsRow& s) {
    ticker.Tick();
    line(StatisticsFields(s));
  });
  WriteWholeFile(fileName, out);
}

// libxlsxwriter, opened on the first .xlsx export (see the build file).
struct TXlsxWriter {
  // decltype does not evaluate its operand, so these members take their types from the library's
  // header without making the program link against it.
  decltype(&workbook_new) workbookNew = nullptr;
  decltype(&workbook_add_worksheet) addWorksheet = nullptr;
  decltype(&worksheet_write_string) writeString = nullptr;
  decltype(&worksheet_write_number) writeNumber = nullptr;
  decltype(&lxw_workbook_free) workbookFree = nullptr;
  decltype(&workbook_close) workbookClose = nullptr;
  decltype(&lxw_strerror) errorText = nullptr;
  bool loaded = false;
};

// The static is initialised once, so a failed load is remembered and not tried again while the
// program runs. The library handle is not closed, because the function pointers lead into it.
const TXlsxWriter& XlsxWriter() {
  static const TXlsxWriter writer = [] {
    TXlsxWriter w;
    void* library = ::dlopen(LUMORA_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library) return w;
    const auto get = [&](auto& f, const char* name) {
      f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(::dlsym(library, name));
      return f != nullptr;
    };
    // The chain ends at the first symbol that is not found, leaving later pointers null; callers
    // must test loaded before using any of them.
    w.loaded = get(w.workbookNew, "workbook_new") && get(w.addWorksheet, "workbook_add_worksheet") &&
               get(w.writeString, "worksheet_write_string") && get(w.writeNumber, "worksheet_write_number") &&
               get(w.workbookFree, "lxw_workbook_free") && get(w.workbookClose, "workbook_close") &&
               get(w.errorText, "lxw_strerror");
    return w;
  }();
  return writer;
}

void ExportXlsx(const TWordGrid& grid, bool firstOnly, const std::string& fileName, TRowTicker& ticker) {
  const TXlsxWriter& x = XlsxWriter();
  if (!x.loaded) {
    throw TFileError(fileName + "\rを保存できませんでした。" +
                         "Excel 2007 形式（.xlsx）を書き出すライブラリ（libxlsxwriter）を読み込めませんでした。",
                     ENOENT);
  }
  // libxlsxwriter writes to a name it is given: hand it a fresh file that the
  // safe writer then puts in place, like every other save. A stop thrown out of
  // the row loop leaves the target as it was.
  WriteFileThrough(fileName, [&](const std::string& temp) {
    lxw_workbook* book = x.workbookNew(temp.c_str());
    if (!book) throw TFileError(fileName + "\rを保存できませんでした。" + SystemErrorText(ENOMEM), ENOMEM);
    lxw_worksheet* sheet = x.addWorksheet(book, nullptr);
    const auto& header = StatisticsHeader();
    for (std::size_t k = 0; k < header.size(); ++k)
      x.writeString(sheet, 0, static_cast<lxw_col_t>(k), header[k].c_str(), nullptr);
    lxw_row_t row = 0;
    std::string word;
    try {
      ForEachStatisticsRow(grid, 0, grid.RowCount() - 1, firstOnly, [&](const TStatisticsRow& s) {
        ticker.Tick();
        // Raised before the cells are written, because row 0 holds the header; the first data row
        // is 1.
        ++row;
        x.writeNumber(sheet, row, 0, s.No, nullptr);
        // The library takes a null-terminated string, so the word is copied into a buffer that is
        // reused from row to row.
        word.assign(s.Word);
        if (!word.empty()) x.writeString(sheet, row, 1, word.c_str(), nullptr);
        x.writeNumber(sheet, row, 2, s.Order, nullptr);
        x.writeNumber(sheet, row, 3, s.Index, nullptr);
        x.writeNumber(sheet, row, 4, s.Freq, nullptr);
        x.writeNumber(sheet, row, 5, s.Length, nullptr);
        x.writeNumber(sheet, row, 6, s.Byte, nullptr);
      });
    } catch (const TStopped&) {
      // Frees the workbook without writing it out; closing it here would assemble the file first.
      x.workbookFree(book);
      throw;
    }
    // Closing writes the file and also frees the workbook, on failure too, so book must not be
    // used or freed after this.
    const lxw_error err = x.workbookClose(book);
    if (err != LXW_NO_ERROR) throw TFileError(fileName + "\rを保存できませんでした。" + x.errorText(err), EIO);
  });
}

}  // namespace

// Tries each word on its own and adds up the losses; the converted text itself is dropped. The
// header is not examined.
TEncodeReport StatisticsXlsLoss(const TWordGrid& grid, bool firstOnly) {
  TEncodeReport report;
  std::size_t offset = 0;
  ForEachStatisticsRow(grid, 0, grid.RowCount() - 1, firstOnly, [&](const TStatisticsRow& s) {
    TEncodeReport word;
    Utf8ToSjis(s.Word, &word, false);
    if (!word.ok()) {
      if (report.ok()) {
        // The offset counts UTF-8 bytes through the words laid end to end in row order. If the
        // first word has 6 bytes and the second fails at its byte 0, firstOffset is 6.
        report.firstOffset = offset + word.firstOffset;
        report.firstChar = word.firstChar;
      }
      report.count += word.count;
    }
    offset += s.Word.size();
  });
  return report;
}

bool ExportStatistics(const TWordGrid& grid, bool firstOnly, const std::string& fileName,
                      const std::function<void(int)>& progress, const std::function<bool()>& stop) {
  // Declared ahead of the checks so that its destructor sends the final 0 on every way out:
  // success, stop, a refused table or a failed write.
  struct TReset {
    const std::function<void(int)>& p;
    ~TReset() {
      if (p) p(0);
    }
  } reset{progress};
  const TExportFormat format = ExportFormatOf(fileName);
  // A table too long for its format is refused before any work is spent on it.
  const int lines = StatisticsLineCount(grid, firstOnly);
  if (format == TExportFormat::Xls && static_cast<std::size_t>(lines) > kBiffMaxLines)
    throw TFileError(kBiffTooManyRows, EFBIG);
  // The count includes the header, so 1048575 data rows still fit and one more is refused.
  if (format == TExportFormat::Xlsx && static_cast<long long>(lines) > LXW_ROW_MAX)
    throw TFileError("行数が多すぎて xlsx 形式では書き出せません（1048576 行まで）。", EFBIG);
  TRowTicker ticker(lines, progress, stop);
  try {
    switch (format) {
      case TExportFormat::Xls: {
        // At most kBiffMaxLines lines: short work, built at once.
        TXBiff biff;
        if (progress) biff.OnProgress = [&](TXBiff&, int v) { progress(v); };
        biff.Write(fileName, StatisticsExportLines(grid, firstOnly));
        break;
      }
      case TExportFormat::Xlsx: ExportXlsx(grid, firstOnly, fileName, ticker); break;
      case TExportFormat::Csv: ExportText(grid, firstOnly, fileName, false, ticker); break;
      case TExportFormat::Tsv: ExportText(grid, firstOnly, fileName, true, ticker); break;
    }
  } catch (const TStopped&) {
    return false;
  }
  return true;
}

}  // namespace lumora
