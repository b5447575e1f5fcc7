#include "core/analysis/statexport.h"

#include <xlsxwriter.h>

#include <cerrno>

#include "core/analysis/indexlists.h"
#include "core/analysis/xbiff.h"
#include "core/document/safewrite.h"
#include "core/text/textutil.h"

namespace lumora {

TExportFormat ExportFormatOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  const std::size_t slash = fileName.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return TExportFormat::Xls;
  std::string ext(fileName.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (ext == "xlsx") return TExportFormat::Xlsx;
  if (ext == "csv") return TExportFormat::Csv;
  if (ext == "tsv") return TExportFormat::Tsv;
  return TExportFormat::Xls;
}

namespace {

void ExportText(const TWordGrid& grid, bool firstOnly, const std::string& fileName, bool tabs) {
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
  ForEachStatisticsRow(grid, 0, grid.RowCount() - 1, firstOnly,
                       [&](const TStatisticsRow& s) { line(StatisticsFields(s)); });
  WriteWholeFile(fileName, out);
}

void ExportXlsx(const TWordGrid& grid, bool firstOnly, const std::string& fileName,
                const std::function<void(int)>& progress) {
  // libxlsxwriter writes to a name it is given: hand it a fresh file that the
  // safe writer then puts in place, like every other save.
  WriteFileThrough(fileName, [&](const std::string& temp) {
    lxw_workbook* book = workbook_new(temp.c_str());
    if (!book) throw TFileError(fileName + "\rを保存できませんでした。" + SystemErrorText(ENOMEM), ENOMEM);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    const auto& header = StatisticsHeader();
    for (std::size_t k = 0; k < header.size(); ++k)
      worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(k), header[k].c_str(), nullptr);
    lxw_row_t row = 0;
    bool tooMany = false;
    const int rows = grid.RowCount();
    std::string word;
    ForEachStatisticsRow(grid, 0, rows - 1, firstOnly, [&](const TStatisticsRow& s) {
      if (++row >= LXW_ROW_MAX) {
        tooMany = true;
        return;
      }
      worksheet_write_number(sheet, row, 0, s.No, nullptr);
      word.assign(s.Word);
      if (!word.empty()) worksheet_write_string(sheet, row, 1, word.c_str(), nullptr);
      worksheet_write_number(sheet, row, 2, s.Order, nullptr);
      worksheet_write_number(sheet, row, 3, s.Index, nullptr);
      worksheet_write_number(sheet, row, 4, s.Freq, nullptr);
      worksheet_write_number(sheet, row, 5, s.Length, nullptr);
      worksheet_write_number(sheet, row, 6, s.Byte, nullptr);
      if (progress && row % 1000 == 0 && rows > 0) progress(static_cast<int>(std::min(99LL, row * 100LL / rows)));
    });
    const lxw_error err = workbook_close(book);
    if (tooMany) throw TFileError("行数が多すぎて xlsx 形式では書き出せません（1048575 行まで）。", EFBIG);
    if (err != LXW_NO_ERROR) throw TFileError(fileName + "\rを保存できませんでした。" + lxw_strerror(err), EIO);
  });
}

}  // namespace

void ExportStatistics(const TWordGrid& grid, bool firstOnly, const std::string& fileName,
                      const std::function<void(int)>& progress) {
  struct TReset {
    const std::function<void(int)>& p;
    ~TReset() {
      if (p) p(0);
    }
  } reset{progress};
  switch (ExportFormatOf(fileName)) {
    case TExportFormat::Xls: {
      TXBiff biff;
      if (progress) biff.OnProgress = [&](TXBiff&, int v) { progress(v); };
      biff.Write(fileName, StatisticsExportLines(grid, firstOnly));
      break;
    }
    case TExportFormat::Xlsx: ExportXlsx(grid, firstOnly, fileName, progress); break;
    case TExportFormat::Csv: ExportText(grid, firstOnly, fileName, false); break;
    case TExportFormat::Tsv: ExportText(grid, firstOnly, fileName, true); break;
  }
}

}  // namespace lumora
