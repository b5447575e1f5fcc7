#include "editor/model/syntax.h"

namespace lumora::editor {

void LineStyleCache::Edited(std::size_t firstLine, std::size_t lastLine, std::ptrdiff_t lineDelta) {
  if (lastLine < firstLine ||
      static_cast<std::ptrdiff_t>(lastLine) - lineDelta < static_cast<std::ptrdiff_t>(firstLine) - 1) {
    Invalidate(firstLine);
    return;
  }
  if (firstLine >= endState_.size()) return;  // nothing known there yet
  // The old lines [firstLine, oldLast] go; the new lines [firstLine, lastLine]
  // come, their states unknown (any value: they are never compared).
  const std::size_t oldLast = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(lastLine) - lineDelta);
  if (oldLast + 1 >= endState_.size()) {
    // The edit reaches past what is known: nothing after it is kept.
    endState_.resize(firstLine);
    valid_ = std::min(valid_, firstLine);
    return;
  }
  const std::size_t gone = oldLast + 1 - firstLine;
  const std::size_t come = lastLine + 1 - firstLine;
  if (come > gone) {
    endState_.insert(endState_.begin() + static_cast<std::ptrdiff_t>(firstLine), come - gone, 0);
  } else {
    endState_.erase(endState_.begin() + static_cast<std::ptrdiff_t>(firstLine),
                    endState_.begin() + static_cast<std::ptrdiff_t>(firstLine + gone - come));
  }
  // Where an earlier edit still waits to settle, its lines move with this one.
  std::size_t converge = 0;
  if (valid_ < converge_) {
    converge = converge_;
    if (converge > oldLast) {
      converge = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(converge) + lineDelta);
    } else if (converge >= firstLine) {
      converge = lastLine + 1;
    }
  }
  converge_ = std::max(converge, lastLine + 1);
  valid_ = std::min(valid_, firstLine);
}

bool LineStyleCache::Settle(std::size_t k, int state) {
  if (k < endState_.size()) {
    const bool same = k >= converge_ && endState_[k] == state;
    endState_[k] = state;
    valid_ = same ? endState_.size() : k + 1;
    return same;
  }
  endState_.push_back(state);
  valid_ = endState_.size();
  return false;
}

void LineStyleCache::Runs(const TextDocument& doc, std::size_t line, std::vector<StyledRun>& runs) {
  runs.clear();
  if (!styler_ || line >= doc.LineCount()) return;
  if (endState_.size() > doc.LineCount()) Invalidate(0);  // told of no edit that explains it
  while (valid_ < line) {
    TextDocument::LineCursor cur(doc, valid_);
    int state = valid_ == 0 ? 0 : endState_[valid_ - 1];
    while (valid_ < line) {
      scratch_.clear();
      state = styler_->StyleLine(cur.Text(), state, scratch_);
      const bool settled = Settle(valid_, state);
      cur.Next();
      if (settled) break;  // the old states hold again; styling goes on after them when needed
    }
  }
  const int state = line == 0 ? 0 : endState_[line - 1];
  const int end = styler_->StyleLine(doc.Line(line), state, runs);
  if (valid_ == line) Settle(line, end);
}

}  // namespace lumora::editor
