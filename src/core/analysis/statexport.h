// Writes the statistics of an index list to a file: BIFF2 .xls as the
// spreadsheet writer builds it, and for today's spreadsheet programs, which
// refuse BIFF2 by default, .xlsx and UTF-8 .csv/.tsv.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/analysis/wordbreak.h"
#include "core/text/cp932.h"

namespace lumora {

enum class TExportFormat { Xls, Xlsx, Csv, Tsv };

// By the file name's extension (any case); anything not .xlsx/.csv/.tsv is .xls.
TExportFormat ExportFormatOf(std::string_view fileName);

// The words of the statistics lines that an .xls cannot hold (its labels are
// code page 932): how many characters, and the first. The window asks before
// such a file is written.
TEncodeReport StatisticsXlsLoss(const TWordGrid& grid, bool firstOnly);

// Writes the statistics lines of the grid (header first) to fileName.
// progress gets 0..100 and a final 0. Throws TFileError when the file cannot
// be written or the format cannot hold that many rows (found out before any
// work is done); nothing is written when it throws. stop is asked every few
// hundred rows: when it answers true the export ends, writes nothing and
// returns false.
bool ExportStatistics(const TWordGrid& grid, bool firstOnly, const std::string& fileName,
                      const std::function<void(int)>& progress = {}, const std::function<bool()>& stop = {});

}  // namespace lumora
