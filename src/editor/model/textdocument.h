// The text of one editor: lines of UTF-8 held in blocks, each line with its
// display-row layout, and block sums (a Fenwick tree) so that line, row, UTF-8
// offset and code page 932 offset convert into each other in logarithmic time
// on a text of any size. An edit rewrites only the lines it touches and the
// blocks that hold them.
//
// The document text is the lines joined with CR LF; offsets are UTF-8 byte
// offsets into it. There is always at least one line (possibly empty).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/wraplayout.h"

namespace lumora::editor {

struct TextPos {
  std::size_t line = 0;
  std::size_t col = 0;  // byte offset within the line
  bool operator==(const TextPos&) const = default;
};

// One display row.
struct RowInfo {
  std::size_t line = 0;       // the text line it belongs to
  std::size_t start = 0;      // byte range within the line
  std::size_t end = 0;
  std::size_t offset = 0;     // document offset of the row's start
  bool endsLine = false;      // the row ends its line (a real line end or the text's end)
  std::size_t lineEndsBefore = 0;  // real line ends before the row (its file line is this + 1)
};

class TextDocument {
 public:
  explicit TextDocument(LayoutSettings settings = {});

  // Replaces the whole text; CR LF, CR and LF all end a line. With
  // deferLayout the lines are not cut into rows yet (each is one row) and are
  // laid out by the calls below, as for SetLayout(..., true).
  void SetText(std::string_view text, bool deferLayout = false);
  std::string Text() const;
  std::string TextRange(std::size_t from, std::size_t to) const;
  // The code points of TextRange(from, to), counted where the text lies.
  std::size_t CodePointsOf(std::size_t from, std::size_t to) const;
  std::size_t Length() const { return totalBytes_ - 2; }

  std::size_t LineCount() const { return totalLines_; }
  std::string_view Line(std::size_t line) const;
  std::size_t LineStart(std::size_t line) const;
  std::size_t LineOfOffset(std::size_t offset) const;
  // An offset inside a CR LF pair counts as the line's end.
  TextPos PosOfOffset(std::size_t offset) const;
  std::size_t OffsetOfPos(TextPos pos) const;
  // Nearest character boundary at or before offset: a CR LF pair is one
  // character, so an offset between its CR and LF snaps to the CR.
  std::size_t SnapOffset(std::size_t offset) const;

  // Figures as the user sees them: code page 932 bytes, a line end counting two.
  std::size_t Cp932Length() const { return totalCp_ - 2; }
  std::size_t LineCp932Width(std::size_t line) const;
  std::size_t Cp932OfOffset(std::size_t offset) const;
  std::size_t OffsetOfCp932(std::size_t cp932Offset) const;  // rounds down to a character start

  // Display rows.
  std::size_t RowCount() const { return totalRows_; }
  RowInfo Row(std::size_t row) const;
  std::string_view RowText(std::size_t row) const;
  std::size_t FirstRowOfLine(std::size_t line) const;
  // The row holding offset; at a wrap point, the row that starts there, or with
  // upstream the row that ends there.
  std::size_t RowOfOffset(std::size_t offset, bool upstream = false) const;

  // Replaces [from, to) by text (CR LF, CR and LF end lines) and lays out the
  // changed lines; both ends snap to character boundaries first, so a line
  // break is never split. Returns the length of the text as stored (line ends
  // as CR LF).
  std::size_t Replace(std::size_t from, std::size_t to, std::string_view text);

  const LayoutSettings& Layout() const { return layout_; }
  // Lays out the whole text again; with deferred, only marks every block as
  // due, keeping its rows until LayOutFrom or LayOutSome lays it out. Rows,
  // offsets and edits stay consistent meanwhile: a block keeps the rows of the
  // layout it was last laid out with, and edited lines take the new one.
  void SetLayout(const LayoutSettings& settings, bool deferred = false);
  bool LayoutPending() const { return dueBlocks_ > 0; }
  // Lays out the due blocks from the one holding line on until rows rows from
  // line on are laid out. Returns whether any block was laid out.
  bool LayOutFrom(std::size_t line, std::size_t rows);
  // Lays out due blocks of about budget bytes of text in all, going on from
  // where the last call ended; returns whether any are left.
  bool LayOutSome(std::size_t budget);

  // How SetText and LayOutSome share their work among threads: at most
  // threads of them (0: every usable core), each taking at least pieceBytes of
  // text. The result is the same with any figures; one thread does it alone.
  struct Parallelism {
    unsigned threads = 0;
    std::size_t pieceBytes = std::size_t{2} << 20;
  };
  void SetParallelism(Parallelism p) { parallel_ = p; }

  // Bytes held for the text and its indexes (for the memory figure).
  std::size_t MemoryUsage() const;

  // Walks lines in order without a lookup per line (for searching).
  class LineCursor {
   public:
    LineCursor(const TextDocument& doc, std::size_t line);
    bool Valid() const { return block_ < doc_->blocks_.size(); }
    std::size_t LineIndex() const { return line_; }
    std::string_view Text() const;
    bool IsLast() const { return line_ + 1 == doc_->totalLines_; }
    void Next();
    void Prev();

   private:
    const TextDocument* doc_;
    std::size_t block_ = 0, index_ = 0, line_ = 0;
  };

 private:
  struct Block {
    std::string text;                        // lines without separators
    std::vector<std::uint32_t> start{0};     // line starts in text; size lines + 1
    std::vector<std::uint32_t> cpStart{0};   // prefix of code page 932 widths
    std::vector<std::uint32_t> brk;          // row breaks of all lines
    std::vector<std::uint32_t> brkStart{0};  // each line's first entry in brk
    bool due = false;                        // its rows are of an older layout
    std::size_t Lines() const { return start.size() - 1; }
    std::size_t Rows() const { return Lines() + brk.size(); }
    std::size_t Bytes() const { return text.size() + 2 * Lines(); }
    std::size_t Cp() const { return cpStart.back() + 2 * Lines(); }
    std::string_view LineText(std::size_t i) const {
      return std::string_view(text).substr(start[i], start[i + 1] - start[i]);
    }
  };
  struct NewLine {
    std::string text;
    std::uint32_t cp = 0;
    std::vector<std::uint32_t> brk;
  };
  enum Sum { kLines, kBytes, kCp, kRows, kSums };

  void Splice(Block& b, std::size_t at, std::size_t erase, std::vector<NewLine>& insert);
  void ReplaceLines(std::size_t first, std::size_t count, std::vector<NewLine>& lines);
  void LayoutInto(NewLine& nl, bool endsWithBreak) const;
  void AppendBuiltLine(Block& b, std::string_view line, bool endsWithBreak,
                       std::vector<std::uint32_t>& scratch) const;
  void LayOutBlock(std::size_t block);
  void BreakBlock(std::size_t block, std::vector<std::uint32_t>& scratch);
  void BuildBlocks(std::string_view text, std::size_t from, std::size_t to, bool final, bool deferLayout,
                   std::vector<Block>& out) const;
  unsigned Threads() const;
  void RebuildSums();
  void UpdateSums(std::size_t block);
  std::size_t Prefix(Sum s, std::size_t block) const;       // sum over blocks [0, block)
  std::size_t FindBlock(Sum s, std::size_t value) const;    // block holding the value-th unit
  void Locate(std::size_t line, std::size_t& block, std::size_t& index) const;
  std::size_t LocalLineOfOffset(const Block& b, std::size_t local) const;

  LayoutSettings layout_;
  std::vector<Block> blocks_;
  std::vector<std::size_t> tree_[kSums];  // Fenwick trees over blocks
  std::size_t totalLines_ = 0, totalBytes_ = 0, totalCp_ = 0, totalRows_ = 0;
  std::size_t dueBlocks_ = 0;
  std::size_t nextDue_ = 0;  // where LayOutSome goes on
  Parallelism parallel_;
};

// Splits text into lines at CR LF, CR and LF; always at least one piece.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace lumora::editor
