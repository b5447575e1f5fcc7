// Word-group capture: every hit of every keyword of a word-group file in the
// display rows of a text, with the carry rule for hits that run over a row end.
//
// A window drives it like this: ReadWordGroupFile (on false show the message
// and do not start); then, on a worker thread, construct TWordGroupCapture with
// the editor's display rows (it copies them, so the text may change meanwhile)
// and Run with a progress callback (the keyword line number, for
// "項目%d番目を検索中") and a stop flag; hand the result to the GUI thread, show
// BadLinesMessage() once when not empty, then the result's Message(). The grid
// shows HeaderCells() and HitCells(hit) per row; a click jumps to display row
// hit.row - 1 (the full number: the six-digit cell is for showing only).
//
// Rows are the texts of display rows without line ends. The carry joins a row
// to the unmatched tail of the row before it. Across a wrap point nothing lies
// between them; across a real line end the joined text holds the matcher's
// line separator (CR LF), so "\n" matches there and nothing else runs over it.
// "^" and "$" match at the start and end of the text searched (the carried
// tail and the row, or the row alone) and at that line separator, so at a
// row's start and end, never again after a hit in the same row. Empty matches
// are not hits; the scan moves on one character.
//
// Keywords without any operator are found together in one pass over the text;
// the others are searched one by one where a set of them says they may match.
// Hits keep a share of the capture's one copy of the text, not a copy each.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

struct TKeywordLine {
  std::size_t lineNumber = 0;  // 1-based line of the word-group file
  std::string keyword;         // field 1, a regular expression
  std::string info1;           // field 2 ("情報")
  std::string info2;           // field 3 ("情報2")
  bool blank = false;          // an empty or all-blank line: counted, not searched
};

// A piece of a text that many holders share (the rows of one capture).
class TSharedText {
 public:
  TSharedText() = default;
  TSharedText(std::shared_ptr<const std::string> text, std::size_t start, std::size_t length)
      : text_(std::move(text)), start_(start), length_(length) {}
  // A text of its own.
  TSharedText(std::string text)
      : text_(std::make_shared<const std::string>(std::move(text))), start_(0), length_(text_->size()) {}
  TSharedText(const char* text) : TSharedText(std::string(text)) {}
  std::string_view View() const {
    return text_ ? std::string_view(*text_).substr(start_, length_) : std::string_view();
  }
  operator std::string_view() const { return View(); }
  operator std::string() const { return std::string(View()); }
  bool operator==(std::string_view other) const { return View() == other; }

 private:
  std::shared_ptr<const std::string> text_;
  std::size_t start_ = 0;
  std::size_t length_ = 0;
};

struct TCaptureHit {
  std::size_t row = 0;  // 1-based display row where the hit begins
  std::string matched;
  std::string info1;
  std::string info2;
  TSharedText body;     // the row, or for a hit over a row end the earlier row's tail and the later row
  std::string keyword;
};

struct TCaptureResult {
  std::vector<TCaptureHit> hits;
  bool stopped = false;
  std::size_t linesDone = 0;          // word-group lines taken (the last progress figure)
  std::vector<TKeywordLine> badLines; // invalid expressions, skipped
  // "語群補足処理が終了しました。(N件該当)" or "語群補足を中断しました。"
  std::string Message() const;
  // One report for every invalid line; empty when there is none.
  std::string BadLinesMessage() const;
};

inline constexpr const char* kCaptureNoFileMessage = "検索ファイルを正しく指定してください。";
inline constexpr const char* kCaptureOpenFailedMessage = "ファイルのオープンに失敗しました\r検索ファイルを正しく指定してください。";
inline constexpr const char* kCaptureFinishedStatus = "語群補足終了";
std::string CaptureProgressText(std::size_t lineNumber);  // "項目%d番目を検索中"

// Reads a word-group file (any code the line reader knows; a regular file of
// at most 64 MiB). False with the message to show when it cannot be used.
bool ReadWordGroupFile(const std::string& path, std::vector<TKeywordLine>& lines, std::string& message);
// One line split into keyword and information fields by the comma-list rule.
TKeywordLine ParseWordGroupLine(std::string_view line, std::size_t lineNumber);

class TWordGroupCapture {
 public:
  // endsLine[r]: a real line end follows row r (without it, or for rows past
  // its size, the rows are the pieces of one wrapped line).
  explicit TWordGroupCapture(const std::vector<std::string>& rows, const std::vector<bool>& endsLine = {});

  // progress(lineNumber) is called before each word-group line is searched;
  // stop is polled there and within long scans.
  TCaptureResult Run(const std::vector<TKeywordLine>& lines,
                     const std::function<void(std::size_t)>& progress = {},
                     const std::atomic<bool>* stop = nullptr) const;

  std::size_t RowCount() const { return ends_.size(); }

 private:
  class TScanner;
  void ScanPlain(const std::vector<std::size_t>& plain, const std::vector<TKeywordLine>& lines,
                 std::vector<std::vector<std::uint32_t>>& starts, const std::atomic<bool>* stop) const;

  std::string_view Text(std::size_t from, std::size_t to) const { return std::string_view(*text_).substr(from, to - from); }
  // The rows one after the other, CR LF after a row that ends a line.
  std::shared_ptr<std::string> text_;
  std::vector<std::size_t> starts_;  // row r is (*text_)[starts_[r], ends_[r]); starts_ has one more entry
  std::vector<std::size_t> ends_;
};

// The grid's cells.
std::vector<std::string> CaptureHeaderCells();  // 発見行, ヒットした言葉, 情報, 情報2, 本文, GrepWord
std::vector<std::string> HitCells(const TCaptureHit& hit);
std::string HitCell(const TCaptureHit& hit, int column);  // one of HitCells(hit)
std::string RowNumberCell(std::size_t row);     // the last six digits, with leading zeros
// What "すべての列をコピー(&M)" copies after a run: the header, the hit rows (or
// the one blank row of a grid without hits), cells joined by TAB, CR LF after
// each row.
std::string CopyAllCaptureRows(const TCaptureResult& result);

}  // namespace lumora
