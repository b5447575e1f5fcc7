// index, stats, info: the analysis engines from the shell.
#include <cstdio>
#include <iostream>
#include <map>

#include "cli/cli.h"
#include "core/analysis/docinfo.h"
#include "core/analysis/indexlists.h"
#include "core/analysis/statexport.h"
#include "core/analysis/wordbreak.h"
#include "core/document/marlfileunit.h"
#include "core/text/cp932.h"

namespace lumora::cli {
namespace {

// Runs the word analysis or the document summary on one file. RunIndex and RunStats share
// ParseIndexArgs, which fills a TIndexArgs, and AnalyzeFile, which loads the file and fills a
// grid; the first prints the grid's rows, the second exports them to another file. RunInfo needs
// neither and formats its message from the loaded text. The run functions are declared ahead of
// the command constants because each needs the other: the constants point to them, and they hand
// the constants to UsageError.
int RunIndex(const std::vector<std::string>& args);
int RunStats(const std::vector<std::string>& args);
int RunInfo(const std::vector<std::string>& args);

const TCliCommand kIndex{"index",
                         "index [--list words|words-rev|proper|proper-rev] [--sort 0..4] [--fold] [--stats] "
                         "[--all-occurrences] [--range FIRST:LAST] FILE",
                         RunIndex};
const TCliCommand kStats{"stats",
                         "stats [--list words|words-rev|proper|proper-rev] [--sort 0..4] [--all-occurrences] "
                         "FILE OUT(.xls|.xlsx|.csv|.tsv)",
                         RunStats};
const TCliCommand kInfo{"info", "info FILE", RunInfo};

struct TListChoice {
  TWordListKind kind;
  bool reverse;
};

const std::map<std::string, TListChoice> kLists{{"words", {TWordListKind::Words, false}},
                                                {"words-rev", {TWordListKind::Words, true}},
                                                {"proper", {TWordListKind::ProperNouns, false}},
                                                {"proper-rev", {TWordListKind::ProperNouns, true}}};

struct TIndexArgs {
  TListChoice list{TWordListKind::Words, false};
  int sort = 4;
  bool fold = false;
  bool stats = false;
  bool allOccurrences = false;
  bool hasRange = false;
  // Read only when hasRange is set; otherwise AnalyzeFile goes from 1 to the width of the text.
  int first = 1, last = 0;
  std::vector<std::string> files;
};

// Accepts a number only if it fills the whole string: "12x" stops with used at 2 of 3 characters
// and is refused. stoll throws on text without digits and on overflow, which the catch turns into
// false. v is left as it was on every failure.
bool ParseInt(const std::string& s, int& v) {
  try {
    std::size_t used = 0;
    const long long x = std::stoll(s, &used);
    if (used != s.size() || x < INT32_MIN || x > INT32_MAX) return false;
    v = static_cast<int>(x);
    return true;
  } catch (...) {
    return false;
  }
}

// Parses the options both commands share; returns an empty string or the problem.
std::string ParseIndexArgs(const std::vector<std::string>& args, bool allowView, TIndexArgs& out) {
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // Takes the next argument as the option's value and moves k past it, so the loop does not read
    // it again as an option or a file.
    const auto value = [&](std::string& v) {
      if (k + 1 >= args.size()) return false;
      v = args[++k];
      return true;
    };
    std::string v;
    if (a == "--list") {
      // The name is checked here, so the at() below cannot throw.
      if (!value(v) || !kLists.count(v)) return "--list は words, words-rev, proper, proper-rev のどれかです";
      out.list = kLists.at(v);
    } else if (a == "--sort") {
      if (!value(v) || !ParseInt(v, out.sort) || out.sort < 0 || out.sort > 4) return "--sort は 0 から 4 です";
    } else if (a == "--all-occurrences") {
      out.allOccurrences = true;
    } else if (allowView && a == "--fold") {
      // RunStats passes allowView as false, so there --fold, --stats and --range fall through to
      // the unknown option message.
      out.fold = true;
    } else if (allowView && a == "--stats") {
      out.stats = true;
    } else if (allowView && a == "--range") {
      // "3:20" splits at index 1 into 3 and 20. A missing value is treated like a missing colon
      // and gives the same message. The order of the two bounds is not checked here.
      const std::size_t colon = value(v) ? v.find(':') : std::string::npos;
      if (colon == std::string::npos || !ParseInt(v.substr(0, colon), out.first) ||
          !ParseInt(v.substr(colon + 1), out.last))
        return "--range は FIRST:LAST です";
      out.hasRange = true;
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" does not come here; it is taken as a file name.
      return "不明なオプションです: " + a;
    } else {
      out.files.push_back(a);
    }
  }
  return {};
}

// Analyses the file's document text as the index panel does and fills the
// chosen list; false (with the message printed) when the file cannot be read.
bool AnalyzeFile(const TIndexArgs& a, TWordBreakEngine& engine, TWordGrid& grid, int& rc) {
  TMarlFileUnit unit;
  std::string text;
  if (!unit.LoadFile(a.files[0], text)) {
    rc = Fail(unit.Message.text);
    return false;
  }
  // Measured before the text is moved into the engine. The default range ends at this width and
  // not at text.size(), so the bounds of --range are not UTF-8 byte counts.
  const int length = static_cast<int>(Cp932Width(std::string_view(text)));
  engine.SortType = a.sort;
  engine.Folding = a.fold;
  grid.Clear();
  try {
    engine.Analyze(std::move(text), a.hasRange ? a.first : 1, a.hasRange ? a.last : length);
  } catch (const TAnalyzeError& e) {
    rc = Fail(e.what());
    return false;
  }
  // The panel leaves every list empty when no word was found.
  if (engine.WordCount() == 0) {
    std::cerr << "データなし\n";
    // No words is not a failure here: RunIndex goes on with the cleared grid and exits 0, while
    // RunStats looks at WordCount() itself and exits 1 without writing a file.
    return true;
  }
  engine.FillGrid(grid, a.list.kind, a.list.reverse);
  return true;
}

int RunIndex(const std::vector<std::string>& args) {
  TIndexArgs a;
  const std::string problem = ParseIndexArgs(args, true, a);
  if (!problem.empty()) return UsageError(kIndex, problem);
  if (a.files.size() != 1) return UsageError(kIndex);
  TWordBreakEngine engine;
  TWordGrid grid;
  int rc = kExitOk;
  if (!AnalyzeFile(a, engine, grid, rc)) return rc;
  // The warning goes to stderr, so that the rows on stdout can be piped on unmixed.
  if (NeedsFoldingWarning(a.stats, a.fold)) std::cerr << kFoldingWarning << '\n';
  const std::string out = CopyAllRowsText(grid, {a.stats, !a.allOccurrences});
  std::fwrite(out.data(), 1, out.size(), stdout);
  return kExitOk;
}

int RunStats(const std::vector<std::string>& args) {
  TIndexArgs a;
  const std::string problem = ParseIndexArgs(args, false, a);
  if (!problem.empty()) return UsageError(kStats, problem);
  // The first name is the document AnalyzeFile reads, the second the file the export writes.
  if (a.files.size() != 2) return UsageError(kStats);
  TWordBreakEngine engine;
  TWordGrid grid;
  int rc = kExitOk;
  if (!AnalyzeFile(a, engine, grid, rc)) return rc;
  // The export is offered only after an analysis that found words.
  if (engine.WordCount() == 0) return kExitFailed;
  ExportStatistics(grid, !a.allOccurrences, a.files[1]);
  return kExitOk;
}

int RunInfo(const std::vector<std::string>& args) {
  if (args.size() != 1) return UsageError(kInfo);
  TMarlFileUnit unit;
  std::string text;
  if (!unit.LoadFile(args[0], text)) return Fail(unit.Message.text);
  std::cout << ForTerminal(DocumentInfoMessage(text, {}, DocumentLineCount(text))) << '\n';
  return kExitOk;
}

}  // namespace

void RegisterAnalysisCommands(std::vector<TCliCommand>& commands) {
  commands.push_back(kIndex);
  commands.push_back(kStats);
  commands.push_back(kInfo);
}

}  // namespace lumora::cli
