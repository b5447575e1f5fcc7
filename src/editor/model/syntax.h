// The hook through which a syntax-colouring component styles the text. A
// styler sees one line at a time together with the state the previous line
// ended in (an open comment, a here-document, ...), and answers with styled
// byte runs; the view paints them. The cache remembers each line's end state
// so that painting a row deep in a large text styles the lines before it only
// once, and an edit throws away only the states from the changed line on.
#pragma once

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
  }
  const TokenStyler* Styler() const { return styler_; }
  // Text from firstLine on changed (lines may have come or gone there).
  void Invalidate(std::size_t firstLine) {
    if (firstLine < endState_.size()) endState_.resize(firstLine);
  }
  // The runs of a line, styling the lines before it first where their end
  // states are not known yet. Without a styler, no runs.
  void Runs(const TextDocument& doc, std::size_t line, std::vector<StyledRun>& runs);
  std::size_t KnownLines() const { return endState_.size(); }

 private:
  const TokenStyler* styler_ = nullptr;
  std::vector<int> endState_;  // end state of each line, for lines [0, size)
  std::vector<StyledRun> scratch_;
};

}  // namespace lumora::editor
