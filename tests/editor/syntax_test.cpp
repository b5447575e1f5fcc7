#include "editor/model/syntax.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "editor/model/editormodel.h"

namespace lumora::editor {
namespace {

// Styles "/* ... */" comments, which may span lines (state 1 = inside one),
// and counts the lines it was asked to style.
class CommentStyler : public TokenStyler {
 public:
  // Mutable because StyleLine is const yet has to count its calls.
  mutable int calls = 0;
  int StyleLine(std::string_view line, int state, std::vector<StyledRun>& runs) const override {
    ++calls;
    std::size_t i = 0;
    while (i < line.size()) {
      if (state == 1) {
        const std::size_t e = line.find("*/", i);
        const std::size_t end = e == std::string_view::npos ? line.size() : e + 2;
        runs.push_back({i, end, Comment()});
        if (e == std::string_view::npos) return 1;
        state = 0;
        i = end;
      } else {
        const std::size_t b = line.find("/*", i);
        if (b == std::string_view::npos) break;
        i = b;
        state = 1;
      }
    }
    // An empty line skips the loop and hands its incoming state on, so a comment continues across
    // it.
    return state;
  }
  static TokenStyle Comment() { return {0x808080, TokenStyle::kNoColor, tfItalic}; }
};

TEST(LineStyleCache, CarriesStateAcrossLinesAndRestylesAfterEdits) {
  EditorModel m;
  m.SetText("a /* b\r\nc\r\nd */ e\r\nf");
  CommentStyler styler;
  LineStyleCache cache;
  cache.SetStyler(&styler);
  std::vector<StyledRun> runs;

  cache.Runs(m.Document(), 3, runs);
  EXPECT_TRUE(runs.empty()) << "the comment closed on line 2";
  cache.Runs(m.Document(), 1, runs);
  EXPECT_EQ(runs, (std::vector<StyledRun>{{0, 1, CommentStyler::Comment()}}));
  cache.Runs(m.Document(), 0, runs);
  EXPECT_EQ(runs, (std::vector<StyledRun>{{2, 6, CommentStyler::Comment()}}));

  // Known states are not recomputed: one call per request.
  styler.calls = 0;
  cache.Runs(m.Document(), 2, runs);
  EXPECT_EQ(styler.calls, 1);
  EXPECT_EQ(runs, (std::vector<StyledRun>{{0, 4, CommentStyler::Comment()}}));

  // Deleting the opener on line 0 changes how line 2 is styled, once the
  // cache is told from which line the text changed.
  m.Select(2, 4);
  m.DeleteSelection();
  cache.Invalidate(m.Document().LineOfOffset(2));
  EXPECT_EQ(cache.KnownLines(), 0u);
  cache.Runs(m.Document(), 2, runs);
  EXPECT_TRUE(runs.empty());
}

// Tells a cache of every change of the model's text, as the view does.
class CacheListener : public EditorListener {
 public:
  CacheListener(EditorModel& m, LineStyleCache& cache) : m_(m), cache_(cache) { m_.SetListener(this); }
  ~CacheListener() override { m_.SetListener(nullptr); }
  void TextChanged(std::size_t firstLine) override {
    const auto& e = m_.LastEdit();
    if (e.firstLine == firstLine && e.lastLine != SIZE_MAX) {
      cache_.Edited(e.firstLine, e.lastLine, e.lineDelta);
    } else {
      cache_.Invalidate(firstLine);
    }
  }
  void CaretChanged() override {}
  void RowsChanged() override {}
  void BookmarksChanged() override {}

 private:
  EditorModel& m_;
  LineStyleCache& cache_;
};

TEST(LineStyleCache, AnEditRestylesOnlyUntilTheStatesSettle) {
  EditorModel m;
  std::string text;
  for (int k = 0; k < 20000; ++k) text += k % 50 == 7 ? "a /* b\r\n" : k % 50 == 9 ? "c */ d\r\n" : "int x;\r\n";
  m.SetText(text);
  CommentStyler styler;
  LineStyleCache cache;
  cache.SetStyler(&styler);
  std::vector<StyledRun> runs, fresh;
  const std::size_t last = m.Document().LineCount() - 1;
  cache.Runs(m.Document(), last, runs);

  // A character typed on an early line: the jump to the end styles a few lines, not all.
  const CacheListener told(m, cache);
  m.Select(m.Document().LineStart(3), m.Document().LineStart(3));
  m.ReplaceSelection("y");
  styler.calls = 0;
  cache.Runs(m.Document(), last, runs);
  EXPECT_LE(styler.calls, 3);
  EXPECT_EQ(cache.KnownLines(), m.Document().LineCount());
}

TEST(LineStyleCache, KeptStatesGiveTheRunsOfAFreshCacheAfterAnyEdits) {
  // Edits that open and close comments, join and split lines, two before a
  // look and one at the very end: every line then styles as a new cache does.
  std::mt19937 rng(27);
  const char* pieces[] = {"/*", "*/", "\r\n", "x", "\r\n\r\n", "a */ /* b"};
  for (int round = 0; round < 200; ++round) {
    EditorModel m;
    std::string text;
    for (int k = 0; k < 60; ++k) text += std::string(pieces[rng() % 6]) + "t";
    m.SetText(text);
    CommentStyler styler;
    LineStyleCache cache;
    cache.SetStyler(&styler);
    std::vector<StyledRun> runs, fresh;
    cache.Runs(m.Document(), m.Document().LineCount() - 1, runs);
    const CacheListener told(m, cache);
    for (int edit = 0; edit < 1 + static_cast<int>(rng() % 3); ++edit) {
      const std::size_t size = m.Document().Length();
      std::size_t a = rng() % (size + 1), b = std::min(size, a + rng() % 12);
      m.Select(a, b);
      m.ReplaceSelection(rng() % 3 == 0 ? std::string() : std::string(pieces[rng() % 6]));
      if (rng() % 4 == 0) m.Undo();
    }
    LineStyleCache reference;
    reference.SetStyler(&styler);
    // Lines in a random order, as painting and jumps ask for them.
    std::vector<std::size_t> order(m.Document().LineCount());
    for (std::size_t l = 0; l < order.size(); ++l) order[l] = l;
    std::shuffle(order.begin(), order.end(), rng);
    for (std::size_t l : order) {
      cache.Runs(m.Document(), l, runs);
      reference.Runs(m.Document(), l, fresh);
      ASSERT_EQ(runs, fresh) << "round " << round << " line " << l;
    }
  }
}

TEST(LineStyleCache, NoStylerNoRuns) {
  EditorModel m;
  m.SetText("x /* y");
  LineStyleCache cache;
  // Starts with a stale run to show that Runs empties the vector even without a styler.
  std::vector<StyledRun> runs{{0, 1, {}}};
  cache.Runs(m.Document(), 0, runs);
  EXPECT_TRUE(runs.empty());
}

TEST(EditorWordMoves, StopsAtKindChangesAndLineEnds) {
  // Word right from the caret offset (in bytes) lands at the given offset.
  const std::string text = "hello, world  foo\r\n漢字かなカタカナabc";
  struct Case {
    const char* name;
    std::size_t from, right, left;
  } cases[] = {
      {"inside a Latin word", 1, 5, 0},
      {"symbol, then the blank after it", 5, 7, 0},
      {"word with two blanks after it", 7, 14, 5},
      {"last word of the line stops at its end", 14, 17, 7},
      {"line end goes to the next line", 17, 19, 14},
      {"kanji run", 19, 25, 17},
      {"hiragana run", 25, 31, 19},
      {"katakana run", 31, 43, 25},
      {"text end stays", 46, 46, 43},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditorModel m;
    m.SetText(text);
    m.SetCaretOffset(c.from);
    m.MoveWordRight();
    EXPECT_EQ(m.CaretOffset(), c.right);
    // MoveWordRight has moved the caret, so the left move needs the start offset again.
    m.SetCaretOffset(c.from);
    m.MoveWordLeft();
    EXPECT_EQ(m.CaretOffset(), c.left);
  }
}

TEST(EditorWordMoves, ExtendSelectsAndWordRangeFindsRuns) {
  EditorModel m;
  m.SetText("日本語のtext です");
  m.MoveWordRight(true);
  EXPECT_EQ(m.SelectedText(), "日本語");
  m.MoveWordRight(true);
  EXPECT_EQ(m.SelectedText(), "日本語の");
  // 日本語の fills bytes 0 to 12, so 13 lies inside "text".
  EXPECT_EQ(m.WordRangeAt(13), (std::pair<std::size_t, std::size_t>{12, 16}));  // "text"
  EXPECT_EQ(m.WordRangeAt(16), (std::pair<std::size_t, std::size_t>{16, 17}));  // the blank
  EXPECT_EQ(m.WordRangeAt(23), (std::pair<std::size_t, std::size_t>{23, 23}));  // line end
}

}  // namespace
}  // namespace lumora::editor
