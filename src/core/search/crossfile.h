// The cross-file search: a search word (a TAWKStr expression) in one file or
// in every file of a folder tree that fits the masks, each hit written as a
// KWIC line (the hit at a fixed column between bracket strings) or a Grep line
// (the whole line, every hit bracketed). Text files are read in whatever code
// each one is in; Word documents and rich text through their readers. HTML
// files (.htm, .html) are searched as the text their reader sees
// (HtmlToReadableText), or with htmlReadable off as the text they are, tags
// included.
//
// A window drives it like this: fill TCrossFileOptions from the panel, call
// Run on a worker thread with a sink for the output lines (they come in the
// walk order, from the calling thread), a progress callback (the path of the
// file being read) and the stop flag of "中断". Then, on the GUI thread: when
// !result.started do nothing; when !result.ok show result.error; otherwise,
// if stopped show kCrossFileStopMessage, if unreadable is not empty show
// UnreadableMessage() once, and put EndMessage() into the status bar.
//
// Files are searched on up to `threads` threads; the output order is the walk
// order all the same.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/awkstr.h"
#include "core/search/findfile.h"

namespace lumora {

enum class TGrepForm { Kwic, Grep };

struct TCrossFileOptions {
  std::string pattern;                                     // "検索語"
  std::string path;                                        // a folder, or a single file
  std::vector<std::string> masks = SplitMaskList(kDefaultFileMasks);
  bool subfolders = true;
  TGrepForm form = TGrepForm::Kwic;
  int width = 30;                                          // columns before the hit ("キーワード前")
  std::string left = "≪";
  std::string right = "≫";
  int columns = 0;                                         // KWIC lines cut to this many columns; 0: no cut
  unsigned threads = 0;                                    // 0: one for each core the process may use
  bool htmlReadable = true;                                // HTML as its reader sees it
};

inline constexpr const char* kCrossFileStopMessage = "検索を中止します。";

struct TCrossFileResult {
  bool started = false;  // false when the search word or the path is empty
  bool ok = true;        // false: the search word is no valid expression
  std::string error;
  bool stopped = false;
  std::size_t files = 0;         // files read
  std::size_t outputLines = 0;
  double seconds = 0;            // from a monotonic clock
  std::vector<TUnreadable> unreadable;

  // "ファイル一括検索終了。[検索時間：%.2f秒]"
  std::string EndMessage() const;
  // One summary of the files and folders that could not be read.
  std::string UnreadableMessage() const;
};

using TOutputSink = std::function<void(std::string_view line)>;

// An output line with the file and the line of that file it comes from, for a
// window that opens the file at the line.
struct TSourcedLine {
  std::string_view text;
  const std::string& path;     // as the walk found it
  std::size_t lineNumber = 0;  // 1-based, the number in the line's prefix
};
using TSourcedOutputSink = std::function<void(const TSourcedLine& line)>;

TCrossFileResult RunCrossFileSearch(const TCrossFileOptions& options, const TOutputSink& sink,
                                    const std::function<void(const std::string&)>& progress = {},
                                    const std::atomic<bool>* stop = nullptr);
TCrossFileResult RunCrossFileSearch(const TCrossFileOptions& options, const TSourcedOutputSink& sink,
                                    const std::function<void(const std::string&)>& progress = {},
                                    const std::atomic<bool>* stop = nullptr);

// The output lines of one line of a file (no output when the expression finds
// nothing in it). Exposed for tests and for the window's own previews.
void FormatHitLines(const TAWKStr& re, std::string_view prefix, std::string_view line, const TCrossFileOptions& options,
                    std::vector<std::string>& out);
// The prefix of a line's output: file name, "(", line number, "):".
std::string HitPrefix(std::string_view fileName, std::size_t lineNumber);
// A file name as the prefix shows it: bytes that are no UTF-8 become raw-byte characters.
std::string FileNameText(std::string_view fileName);
// The name a hit line gives a file found searching root: its path below the
// searched folder ("sub/a.txt"), so that files of one name in two subfolders
// differ; the name alone when root is the file itself.
std::string ShownFileName(std::string_view root, std::string_view path);
// The longest start of text that fits into columns (code page 932 widths),
// cut between characters.
std::string_view CutToColumns(std::string_view text, std::size_t columns);

}  // namespace lumora
