/*
 * Serves one line's styled runs by carrying the styler's state down from the last line whose end
 * state is cached.
 */
#include "editor/model/syntax.h"

namespace lumora::editor {

void LineStyleCache::Runs(const TextDocument& doc, std::size_t line, std::vector<StyledRun>& runs) {
  runs.clear();
  if (!styler_ || line >= doc.LineCount()) return;
  if (endState_.size() < line) {
    TextDocument::LineCursor cur(doc, endState_.size());
    int state = endState_.empty() ? 0 : endState_.back();
    while (endState_.size() < line) {
      scratch_.clear();
      state = styler_->StyleLine(cur.Text(), state, scratch_);
      endState_.push_back(state);
      cur.Next();
    }
  }
  const int state = line == 0 ? 0 : endState_[line - 1];
  const int end = styler_->StyleLine(doc.Line(line), state, runs);
  // Appends only when this line is the first unknown one; restyling a known line leaves its stored
  // state alone.
  if (endState_.size() == line) endState_.push_back(end);
}

}  // namespace lumora::editor
