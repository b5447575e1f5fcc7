// The hook through which a syntax-colouring component styles the text. A
// styler sees one line at a time together with the state the previous line
// ended in (an open comment, a here-document, ...), and answers with styled
// byte runs; the view paints them. The cache remembers each line's end state
// so that painting a row deep in a large text styles the lines before it only
// once. After an edit told by its lines (Edited), the lines from the edit on
// are styled again only until one ends in the state it ended in before the
// edit, past the edited lines: from there on the text and so the states are
// the old ones.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "editor/model/textdocument.h"

namespace lumora::editor {

enum TokenFlag : std::uint8_t { tfBold = 1, tfItalic = 2, tfUnderline = 4, tfStrikeOut = 8 };

struct TokenStyle {
  static constexpr std::uint32_t kNoColor = 0xFFFFFFFFu;
  std::uint32_t color = kNoColor;       // 0xRRGGBB; kNoColor keeps the editor's text colour
  std::uint32_t background = kNoColor;  // kNoColor keeps the editor's background
  std::uint8_t flags = 0;               // TokenFlag bits
  bool operator==(const TokenStyle&) const = default;
};

// Bytes [start, end) of a line.
struct StyledRun {
  std::size_t start = 0;
  std::size_t end = 0;
  TokenStyle style;
  bool operator==(const StyledRun&) const = default;
};

class TokenStyler {
 public:
  virtual ~TokenStyler() = default;
  // Appends the runs of line in ascending, non-overlapping order (bytes not
  // covered keep the editor's colours) and returns the state at the line's
  // end. The first line starts in state 0.
  virtual int StyleLine(std::string_view line, int state, std::vector<StyledRun>& runs) const = 0;
};

class LineStyleCache {
 public:
  void SetStyler(const TokenStyler* styler) {
    styler_ = styler;
    endState_.clear();
    valid_ = 0;
  }
  const TokenStyler* Styler() const { return styler_; }
  // Text from firstLine on changed (lines may have come or gone there).
  void Invalidate(std::size_t firstLine) {
    if (firstLine < endState_.size()) endState_.resize(firstLine);
    valid_ = std::min(valid_, endState_.size());
  }
  // Lines [firstLine, lastLine] of the text now took the place of the old
  // lines [firstLine, lastLine - lineDelta]; the other lines are as they were.
  void Edited(std::size_t firstLine, std::size_t lastLine, std::ptrdiff_t lineDelta);
  // The runs of a line, styling the lines before it first where their end
  // states are not known yet. Without a styler, no runs.
  void Runs(const TextDocument& doc, std::size_t line, std::vector<StyledRun>& runs);
  // Lines whose end state is known for the text as it is.
  std::size_t KnownLines() const { return valid_; }

 private:
  // Records the end state of line k, styled just now; true when from there
  // on the states kept from before the edit hold again.
  bool Settle(std::size_t k, int state);

  const TokenStyler* styler_ = nullptr;
  // End state of each line. Lines [0, valid_) are known; lines [valid_, size)
  // hold the states from before the last edits, which hold again from the
  // first line at or after converge_ that ends in its old state.
  std::vector<int> endState_;
  std::size_t valid_ = 0;
  std::size_t converge_ = 0;
  std::vector<StyledRun> scratch_;
};

}  // namespace lumora::editor
