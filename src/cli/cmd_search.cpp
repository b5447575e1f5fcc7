// capture, html, grep: word-group capture, HTML to text and the cross-file search from the shell.
#include <cstdio>
#include <iostream>

#include "cli/cli.h"
#include "core/document/extract.h"
#include "core/document/marlfileunit.h"
#include "core/search/capture.h"
#include "core/search/crossfile.h"
#include "editor/model/textdocument.h"

namespace lumora::cli {
namespace {

// The constants below take these addresses, and the function bodies refer back to the constants.
int RunCapture(const std::vector<std::string>& args);
int RunHtml(const std::vector<std::string>& args);
int RunGrep(const std::vector<std::string>& args);

const TCliCommand kCapture{"capture", "capture [--wrap N] WORDFILE FILE", RunCapture};
const TCliCommand kHtml{"html", "html [--html=readable|classic] FILE", RunHtml};
const TCliCommand kGrep{"grep",
                        "grep [--kwic|--grep] [--width N] [--mask LIST] [--no-sub] [--left S] [--right S] "
                        "[--cols N] [--html=readable|classic] PATTERN PATH",
                        RunGrep};

// --html=readable (the text a reader sees, the default) or --html=classic
// (tags removed and six references replaced, nothing else). False when a
// is no --html option; problem set when its value is neither.
bool HtmlOption(const std::string& a, bool& readable, std::string& problem) {
  // Anything that begins with --html is claimed here, so a bare "--html" gets the message about
  // its values and not the one for unknown options. True only means that the argument was
  // consumed; the caller must still look at problem.
  if (a.rfind("--html", 0) != 0) return false;
  if (a == "--html=readable") readable = true;
  else if (a == "--html=classic") readable = false;
  else problem = "--html には readable か classic を指定します";
  return true;
}

// Accepts digits only, without sign or blanks, and leaves n alone on failure. The limit of six
// digits, 999999 at most, keeps std::stoi from overflowing and throwing.
bool ParseCount(const std::string& s, int& n) {
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  n = std::stoi(s);
  return true;
}

void Print(std::string_view s) { std::fwrite(s.data(), 1, s.size(), stdout); }

int RunCapture(const std::vector<std::string>& args) {
  // 0 means no wrapping, so "--wrap 0" is the same as leaving the option out.
  int wrap = 0;
  std::vector<std::string> files;
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "--wrap") {
      if (k + 1 >= args.size() || !ParseCount(args[k + 1], wrap)) return UsageError(kCapture, "--wrap には桁数を指定します");
      ++k;
    } else if (args[k].size() > 2 && args[k].rfind("--", 0) == 0) {
      return UsageError(kCapture, "不明なオプションです: " + args[k]);
    } else {
      files.push_back(args[k]);
    }
  }
  if (files.size() != 2) return UsageError(kCapture);
  std::vector<TKeywordLine> keywords;
  std::string message;
  // The word file is read first, so a bad one is reported before the document is opened.
  if (!ReadWordGroupFile(files[0], keywords, message)) return Fail(message);
  TMarlFileUnit unit;
  std::string text;
  if (!unit.LoadFile(files[1], text)) return Fail(unit.Message.text);

  // The display rows: the lines, or the editor's rows at the wrap width.
  std::vector<std::string> rows;
  // Runs parallel to rows: true where a row is the last of its line.
  std::vector<bool> endsLine;
  if (wrap == 0) {
    for (std::string_view line : editor::SplitLines(text)) rows.emplace_back(line);
    // Unwrapped, each row is a whole line.
    endsLine.assign(rows.size(), true);
  } else {
    editor::LayoutSettings layout;
    layout.wordWrap = true;
    layout.wrapWidth = wrap;
    editor::TextDocument doc(layout);
    doc.SetText(text);
    rows.reserve(doc.RowCount());
    endsLine.reserve(doc.RowCount());
    for (std::size_t r = 0; r < doc.RowCount(); ++r) {
      // The rows are stored as strings of their own because doc ends with this block.
      rows.emplace_back(doc.RowText(r));
      // A line that wraps into three rows gives false, false, true, which lets the capture tell a
      // wrap from a real line end.
      endsLine.push_back(doc.Row(r).endsLine);
    }
  }
  text.clear();
  const TWordGroupCapture capture(rows, endsLine);
  const TCaptureResult result = capture.Run(keywords);
  // Only the captured rows go to stdout. The complaints about bad lines and the closing message go
  // to stderr and stay out of a pipe.
  if (!result.BadLinesMessage().empty()) std::cerr << ForTerminal(result.BadLinesMessage()) << '\n';
  Print(CopyAllCaptureRows(result));
  std::cerr << result.Message() << '\n';
  return kExitOk;
}

int RunHtml(const std::vector<std::string>& args) {
  bool readable = true;
  std::vector<std::string> files;
  for (const std::string& a : args) {
    std::string problem;
    if (HtmlOption(a, readable, problem)) {
      // The option was recognised but its value was not.
      if (!problem.empty()) return UsageError(kHtml, problem);
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 1) return UsageError(kHtml);
  std::string text;
  TUserMessage message;
  if (!ImportHtmlFile(files[0], text, message, readable)) return Fail(message.text);
  Print(text);
  return kExitOk;
}

int RunGrep(const std::vector<std::string>& args) {
  TCrossFileOptions o;
  std::vector<std::string> rest;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // Takes the next argument as the option's value and moves k past it, or returns false at the
    // end of the list. The value may itself look like an option: "--left --kwic" searches with
    // "--kwic" on the left.
    auto value = [&](std::string& out) {
      if (k + 1 >= args.size()) return false;
      out = args[++k];
      return true;
    };
    std::string v;
    std::string problem;
    if (HtmlOption(a, o.htmlReadable, problem)) {
      if (!problem.empty()) return UsageError(kGrep, problem);
    } else if (a == "--kwic") {
      o.form = TGrepForm::Kwic;
    } else if (a == "--grep") {
      o.form = TGrepForm::Grep;
    } else if (a == "--no-sub") {
      o.subfolders = false;
    } else if (a == "--width" || a == "--cols") {
      int n = 0;
      // The order matters: value fills v before ParseCount reads it.
      if (!value(v) || !ParseCount(v, n)) return UsageError(kGrep, a + " には数を指定します");
      (a == "--width" ? o.width : o.columns) = n;
    } else if (a == "--mask") {
      if (!value(v)) return UsageError(kGrep, "--mask に値がありません");
      // A later --mask replaces an earlier one; several masks go into one list.
      o.masks = SplitMaskList(v);
    } else if (a == "--left" || a == "--right") {
      if (!value(a == "--left" ? o.left : o.right)) return UsageError(kGrep, a + " に値がありません");
    } else if (a == "--") {
      // Everything after "--" is positional, which is how a pattern that starts with two dashes
      // can be given.
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(k) + 1, args.end());
      break;
    } else if (a.size() > 2 && a.rfind("--", 0) == 0) {
      return UsageError(kGrep, "不明なオプションです: " + a);
    } else {
      rest.push_back(a);
    }
  }
  if (rest.size() != 2 || rest[0].empty() || rest[1].empty()) return UsageError(kGrep);
  o.pattern = rest[0];
  o.path = rest[1];
  std::string out;
  // The search hands over its lines one at a time. They are gathered and written whenever 65536
  // bytes have built up, so a long search shows results while it runs without a write per line.
  const TCrossFileResult r = RunCrossFileSearch(o, [&](std::string_view line) {
    out.append(line);
    out.push_back('\n');
    if (out.size() >= (1u << 16)) {
      Print(out);
      out.clear();
    }
  });
  // Writes what is left below that threshold.
  Print(out);
  // Flushed before anything goes to stderr, so that on a terminal the closing message follows the
  // results.
  std::fflush(stdout);
  // Lines found before the failure have already been printed at this point.
  if (!r.ok) return Fail(r.error);
  // Files that could not be read are named, but the exit code remains 0.
  if (!r.unreadable.empty()) std::cerr << ForTerminal(r.UnreadableMessage()) << '\n';
  std::cerr << r.EndMessage() << '\n';
  return kExitOk;
}

}  // namespace

void RegisterSearchCommands(std::vector<TCliCommand>& commands) {
  commands.push_back(kCapture);
  commands.push_back(kHtml);
  commands.push_back(kGrep);
}

}  // namespace lumora::cli
