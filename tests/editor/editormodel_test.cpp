#include "editor/model/editormodel.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <random>
#include <string>

namespace lumora::editor {
namespace {

using namespace SearchOption;

EditorModel Model(std::string_view text, bool wrap = false, int width = 80) {
  EditorModel m;
  m.SetWordWrap(wrap);
  m.SetWrapWidth(width);
  m.SetText(text);
  return m;
}

CaretOptions Opts(bool nextLine, bool freeCaret, bool freeRow = false, bool keep = true) {
  CaretOptions o;
  o.NextLine = nextLine;
  o.FreeCaret = freeCaret;
  o.FreeRow = freeRow;
  o.KeepCaret = keep;
  return o;
}

struct RC {
  std::size_t row;
  int col;
  bool operator==(const RC&) const = default;
};
RC At(const EditorModel& m) { return {m.CaretRow(), m.CaretCol()}; }
std::ostream& operator<<(std::ostream& os, const RC& rc) { return os << "(" << rc.row << "," << rc.col << ")"; }

TEST(EditorCaret, HorizontalMovesUnderNextLineAndFreeCaret) {
  struct Case {
    const char* name;
    CaretOptions options;
    RC start;
    bool right;
    RC expected;
  } cases[] = {
      {"left at column 0 wraps", Opts(true, false), {1, 0}, false, {0, 3}},
      {"left at column 0 stays", Opts(false, false), {1, 0}, false, {1, 0}},
      {"left over a wide character", Opts(false, false), {1, 4}, false, {1, 2}},
      {"right over a wide character", Opts(false, false), {1, 0}, true, {1, 2}},
      {"right at row end wraps", Opts(true, false), {0, 3}, true, {1, 0}},
      {"right at row end stays", Opts(false, false), {0, 3}, true, {0, 3}},
      {"right at row end goes free", Opts(true, true), {0, 3}, true, {0, 4}},
      {"right at the last row end", Opts(true, false), {2, 1}, true, {2, 1}},
      {"left in free space", Opts(false, true), {0, 5}, false, {0, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditorModel m = Model("abc\r\nあいう\r\nx");
    m.SetCaretOptions(c.options);
    m.SetCaretRowCol(c.start.row, c.start.col);
    ASSERT_EQ(At(m), c.start);
    c.right ? m.MoveRight() : m.MoveLeft();
    EXPECT_EQ(At(m), c.expected);
  }
  EditorModel m = Model("abc");
  m.SetCaretOptions(Opts(true, false));
  m.MoveLeft();  // at the very start: nothing
  EXPECT_EQ(m.CaretOffset(), 0u);
}

TEST(EditorCaret, VerticalMovesUnderKeepCaretFreeRowAndFreeCaret) {
  struct Case {
    const char* name;
    CaretOptions options;
    int middle, last;  // columns after one and two moves down from column 5
  } cases[] = {
      {"keep caret", Opts(false, false, false, true), 2, 5},
      {"forget the column", Opts(false, false, false, false), 2, 2},
      {"free row", Opts(false, false, true, true), 5, 5},
      {"free caret", Opts(false, true, false, true), 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditorModel m = Model("abcdef\r\nab\r\nabcdef");
    m.SetCaretOptions(c.options);
    m.SetCaretRowCol(0, 5);
    m.MoveDown();
    EXPECT_EQ(At(m), (RC{1, c.middle}));
    m.MoveDown();
    EXPECT_EQ(At(m), (RC{2, c.last}));
    m.MoveDown();  // no row below: the row stays
    EXPECT_EQ(m.CaretRow(), 2u);
  }
  // Free row lets only vertical moves past the end.
  EditorModel m = Model("ab");
  m.SetCaretOptions(Opts(false, false, true));
  m.SetCaretRowCol(0, 5);
  EXPECT_EQ(m.CaretCol(), 2);
  m.MoveRight();
  EXPECT_EQ(m.CaretCol(), 2);
}

TEST(EditorCaret, WrappedRowsRowEndAndClamping) {
  EditorModel m = Model("abcdefgh\r\nxy", true, 4);
  m.SetCaretOptions(Opts(true, false));
  ASSERT_EQ(m.RowCount(), 4u);  // abcd | efgh | (return mark) | xy
  m.SetCaretRowCol(0, 1);
  m.MoveRowEnd();
  EXPECT_EQ(At(m), (RC{0, 4}));  // the end of a wrapped row stays on it
  EXPECT_EQ(m.CaretOffset(), 4u);
  m.MoveRight();
  EXPECT_EQ(At(m), (RC{1, 0}));  // then on to the next row
  m.MoveLeft();
  EXPECT_EQ(At(m), (RC{0, 4}));
  m.SetCaretRowCol(99, 1);  // rows are clamped
  EXPECT_EQ(At(m), (RC{3, 1}));
  m.SetCaretRowCol(1, 1);
  m.SetWrapWidth(80);  // re-layout keeps the caret's text position
  EXPECT_EQ(m.CaretOffset(), 5u);
  EXPECT_EQ(At(m), (RC{0, 5}));
  m.MoveDocEnd();
  EXPECT_EQ(m.CaretOffset(), m.TextLength());
}

TEST(EditorCaret, OffsetsInCodePage932Bytes) {
  EditorModel m = Model("あ\r\nｶb");
  m.SetCaretOffset(8);  // after ｶ
  EXPECT_EQ(m.Cp932CaretOffset(), 5u);
  m.SetCp932CaretOffset(4);
  EXPECT_EQ(m.CaretOffset(), 5u);
  m.SetCaretOffset(1);  // inside あ: its start
  EXPECT_EQ(m.CaretOffset(), 0u);
}

TEST(EditorSelection, StreamTextAndLength) {
  EditorModel m = Model("あa\r\nb");
  m.SelectAll();
  EXPECT_EQ(m.SelectedText(), "あa\r\nb");
  EXPECT_EQ(m.SelLength(), 6u);
  m.SetCp932Selection(2, 3);
  EXPECT_EQ(m.SelectedText(), "a\r\n");
  EXPECT_EQ(m.Cp932SelStart(), 2u);
  m.ClearSelection();
  EXPECT_EQ(m.SelLength(), 0u);
  EXPECT_EQ(m.SelectedText(), "");
}

// The start of the selection and its character count, taken where the text
// lies, agree with the copied selection, whatever the cut falls on.
TEST(EditorSelection, HeadAndCountAgreeWithTheCopiedSelection) {
  EditorModel m = Model("あaい\r\n\r\nbう𠀋c\r\nえ");
  auto check = [&](const char* what) {
    const std::string all = m.SelectedText();
    std::size_t points = 0;
    for (char c : all) points += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_EQ(m.SelectedCodePoints(), points) << what;
    for (std::size_t k = 0; k <= all.size() + 1; ++k) {
      bool whole = false;
      const std::string head = m.SelectedTextHead(k, &whole);
      EXPECT_EQ(whole, k >= all.size()) << what << " " << k;
      ASSERT_LE(head.size(), std::min(k, all.size())) << what << " " << k;
      EXPECT_EQ(all.compare(0, head.size(), head), 0) << what << " " << k;
      // Whole characters, and no fewer than the cut allows.
      const std::size_t next = head.size() < all.size() ? head.size() : all.size();
      EXPECT_TRUE(next == all.size() || (static_cast<unsigned char>(all[next]) & 0xC0) != 0x80) << what << " " << k;
      if (!whole) {
        EXPECT_GT(head.size() + 4, std::min(k, all.size())) << what << " " << k;
      }
    }
  };
  m.SelectAll();
  check("all");
  m.Select(1, m.Text().size() - 2);
  check("from inside the first line");
  m.SetBoxMode(true);
  m.SetCaretRowCol(0, 1);
  m.SetCaretRowCol(3, 3, true);
  check("box");
  m.ClearSelection();
  EXPECT_EQ(m.SelectedCodePoints(), 0u);
  EXPECT_EQ(m.SelectedTextHead(10), "");
}

TEST(EditorSelection, BoxSelectCopyDeleteAndUndo) {
  EditorModel m = Model("abcd\r\nあいうえ\r\nxy");
  m.SetBoxMode(true);
  m.SetCaretRowCol(0, 1);
  m.SetCaretRowCol(2, 3, true);
  const auto box = m.BoxSelection();
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.right, 3);
  EXPECT_EQ(m.SelectedText(), "bc\r\nい\r\ny");  // あ starts left of the box
  EXPECT_EQ(m.SelLength(), 11u);                 // (2+2) + (2+2) + (1+2)
  const ClipboardText clip = m.Copy();
  EXPECT_TRUE(clip.box);
  m.DeleteSelection();
  EXPECT_EQ(m.Text(), "ad\r\nあうえ\r\nx");
  m.Undo();
  EXPECT_EQ(m.Text(), "abcd\r\nあいうえ\r\nxy");
  EXPECT_FALSE(m.CanUndo());
}

TEST(EditorSelection, BoxPastePadsAndAddsRows) {
  EditorModel m = Model("ab\r\ncdef\r\ng");
  m.SetCaretRowCol(1, 2);
  m.PasteBox("XY\r\nZ\r\nW\r\n");
  EXPECT_EQ(m.Text(), "ab\r\ncdXYef\r\ng Z\r\n  W");
  EXPECT_EQ(m.CaretOffset(), 8u);  // after the first piece
  m.Undo();
  EXPECT_EQ(m.Text(), "ab\r\ncdef\r\ng");
  // The clipboard's box mark chooses box paste; plain text pastes as a stream.
  m.SetCaretRowCol(0, 1);
  m.Paste({"1\r\n2", true});
  EXPECT_EQ(m.Text(), "a1b\r\nc2def\r\ng");
  m.Paste({"3\r\n4", false});
  EXPECT_EQ(m.Text(), "a13\r\n4b\r\nc2def\r\ng");
}

TEST(EditorEditing, ReplaceSelectionAndKeys) {
  EditorModel m = Model("abc");
  m.Select(1, 2);
  m.ReplaceSelection("x\ry");  // a lone CR is a line end too
  EXPECT_EQ(m.Text(), "ax\r\nyc");
  EXPECT_EQ(m.CaretOffset(), 5u);
  m.SetCaretOffset(4);
  m.Backspace();  // joins the lines
  EXPECT_EQ(m.Text(), "axyc");
  m.SetCaretOffset(4);
  m.DeleteChar();  // nothing after the end
  EXPECT_EQ(m.Text(), "axyc");
  m.SetOverwrite(true);
  m.SetCaretOffset(1);
  m.TypeText("あい");  // two characters over two
  EXPECT_EQ(m.Text(), "aあいc");
  m.TypeText("z");
  EXPECT_EQ(m.Text(), "aあいz");
  m.TypeText("!");  // at the line end overwrite appends
  EXPECT_EQ(m.Text(), "aあいz!");
}

TEST(EditorEditing, IndentAndTabOptions) {
  struct Case {
    const char* name;
    const char* line;
    bool tabIndent, spaceIndent;
    const char* expected;
  } cases[] = {
      {"copy the indent", " \t　abc", false, false, " \t　abc\r\n \t　"},
      {"as tabs", "      abc", true, false, "      abc\r\n\t  "},
      {"as spaces", "\t　abc", false, true, "\t　abc\r\n      "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditorModel m = Model(c.line);
    CaretOptions o;
    o.AutoIndent = true;
    o.TabIndent = c.tabIndent;
    o.PrevSpaceIndent = c.spaceIndent;
    o.TabSpaceCount = 4;
    m.SetCaretOptions(o);
    m.MoveDocEnd();
    m.InsertNewLine();
    EXPECT_EQ(m.Text(), c.expected);
  }
  EditorModel m = Model("a");
  CaretOptions o;
  o.SoftTab = true;
  o.TabSpaceCount = 4;
  m.SetCaretOptions(o);
  m.MoveDocEnd();
  m.InsertTab();
  EXPECT_EQ(m.Text(), "a   ");
  o.SoftTab = false;
  m.SetCaretOptions(o);
  m.InsertTab();
  EXPECT_EQ(m.Text(), "a   \t");
  // Typing in free space fills it with blanks first.
  o.FreeCaret = true;
  m.SetCaretOptions(o);
  m.SetText("ab");
  m.SetCaretRowCol(0, 4);
  m.TypeText("x");
  EXPECT_EQ(m.Text(), "ab  x");
}

TEST(EditorUndo, GroupingLimitAndModifiedFlag) {
  EditorModel m = Model("");
  for (const char* ch : {"a", "b", "c"}) m.TypeText(ch);
  m.SetCaretOffset(0);
  m.TypeText("x");  // the caret moved: a new step
  EXPECT_EQ(m.Text(), "xabc");
  m.Undo();
  EXPECT_EQ(m.Text(), "abc");
  m.Undo();
  EXPECT_EQ(m.Text(), "");
  EXPECT_FALSE(m.CanUndo());
  m.Redo();
  m.Redo();
  EXPECT_EQ(m.Text(), "xabc");
  EXPECT_FALSE(m.CanRedo());

  // Enter ends a typing run; a group makes one step of many commands.
  m.SetText("");
  m.TypeText("a");
  m.InsertNewLine();
  m.TypeText("b");
  m.Undo();
  EXPECT_EQ(m.Text(), "a\r\n");
  m.BeginUndoGroup();
  m.ReplaceSelection("1");
  m.BeginUndoGroup();
  m.ReplaceSelection("2");
  m.EndUndoGroup();
  m.EndUndoGroup();
  m.Undo();
  EXPECT_EQ(m.Text(), "a\r\n");

  // The step limit drops the oldest steps.
  m.SetText("");
  m.SetUndoLimit(3);
  for (const char* s : {"1", "2", "3", "4", "5"}) m.ReplaceSelection(s);
  int undone = 0;
  while (m.CanUndo()) {
    m.Undo();
    ++undone;
  }
  EXPECT_EQ(undone, 3);
  EXPECT_EQ(m.Text(), "12");

  // Modified follows the saved state through undo and redo.
  m.SetText("x");
  EXPECT_FALSE(m.Modified());
  m.ReplaceSelection("y");
  EXPECT_TRUE(m.Modified());
  m.SetModified(false);
  m.ReplaceSelection("z");
  EXPECT_TRUE(m.Modified());
  m.Undo();
  EXPECT_FALSE(m.Modified());
  m.Undo();
  EXPECT_TRUE(m.Modified());
  m.Redo();
  EXPECT_FALSE(m.Modified());
  m.SetModified(true);
  EXPECT_TRUE(m.Modified());
}

TEST(EditorBookmarks, FollowEditsAndMove) {
  EditorModel m = Model("l0\r\nl1\r\nl2\r\nl3");
  m.PutBookmark(3, 2);
  m.PutBookmark(5, 2);
  EXPECT_EQ(m.RowBookmarks(2), (1u << 3) | (1u << 5));
  m.SetCaretOffset(0);
  m.ReplaceSelection("new\r\n");  // a line above: the mark goes down with its text
  EXPECT_EQ(m.BookmarkRow(3), 3u);
  m.Select(m.Document().LineStart(3), m.Document().LineStart(3) + 1);
  m.ReplaceSelection("");  // an edit inside the row keeps it there
  EXPECT_EQ(m.BookmarkRow(3), 3u);
  m.Undo();
  m.Undo();
  EXPECT_EQ(m.BookmarkRow(3), 2u);
  m.PutBookmark(3, 0);  // setting it elsewhere moves it
  EXPECT_EQ(m.BookmarkRow(3), 0u);
  EXPECT_EQ(m.RowBookmarks(2), 1u << 5);
  EXPECT_TRUE(m.GotoBookmark(5));
  EXPECT_EQ(m.CaretRow(), 2u);
  m.RemoveBookmark(5, 1);  // not on that row: stays
  EXPECT_EQ(m.BookmarkRow(5), 2u);
  m.RemoveBookmark(5, 2);
  EXPECT_FALSE(m.BookmarkRow(5));
  EXPECT_FALSE(m.GotoBookmark(5));
  // Deleting the marked line leaves the mark where the deletion began.
  m.Select(m.Document().LineStart(0), m.Document().LineStart(1));
  m.ReplaceSelection("");
  EXPECT_EQ(m.BookmarkRow(3), 0u);
}

TEST(EditorSearch, HitStylesAndRepeatedSearches) {
  EditorModel m = Model("abc abc abc");
  ASSERT_TRUE(m.Search("abc", Forward));
  EXPECT_EQ(m.SelStart(), 0u);
  ASSERT_TRUE(m.Search("abc", Forward));  // the selected hit is not found again
  EXPECT_EQ(m.SelStart(), 4u);
  ASSERT_TRUE(m.Search("abc", 0));
  EXPECT_EQ(m.SelStart(), 0u);
  EXPECT_FALSE(m.Search("abc", 0));  // no wrap around; nothing changes
  EXPECT_EQ(m.SelStart(), 0u);
  EXPECT_EQ(m.SelEnd(), 3u);

  m.SetHitStyle(hsDraw);
  m.SetCaretOffset(0);
  ASSERT_TRUE(m.Search("abc", Forward));
  EXPECT_FALSE(m.HasSelection());
  EXPECT_EQ(m.CaretOffset(), 0u);
  EXPECT_EQ(m.CurrentHit(), (SearchHit{0, 3}));
  ASSERT_TRUE(m.Search("abc", Forward));  // after the drawn hit
  EXPECT_EQ(m.CurrentHit(), (SearchHit{4, 3}));
  m.SelectHit();
  EXPECT_EQ(m.SelectedText(), "abc");
  EXPECT_EQ(m.SelStart(), 4u);

  m.SetHitStyle(hsCaret);
  m.SetCaretOffset(0);
  ASSERT_TRUE(m.Search("abc", Forward));
  ASSERT_TRUE(m.Search("abc", Forward));  // after the hit remembered at the caret
  EXPECT_EQ(m.CaretOffset(), 4u);
  m.SetCaretOffset(5);  // moving the caret forgets the hit
  EXPECT_FALSE(m.CurrentHit());
}

TEST(EditorSearch, ReplaceLoopsEndInBothDirections) {
  EditorModel m = Model("a a a");
  int n = 0;
  while (m.Search("a", Forward) && n < 10) {
    m.ReplaceSelection("aa");
    ++n;
  }
  EXPECT_EQ(n, 3);
  EXPECT_EQ(m.Text(), "aa aa aa");
  m.SetText("a a a");
  m.MoveDocEnd();
  n = 0;
  while (m.Search("a", 0) && n < 10) {
    m.ReplaceSelection("aa");
    m.SetCaretOffset(m.CaretOffset() - 2);  // back before the inserted text
    ++n;
  }
  EXPECT_EQ(n, 3);
  EXPECT_EQ(m.Text(), "aa aa aa");
}

// Replacing every hit at once must give what replacing them one by one gives
// (the loop of the replace command), in one undo step.
TEST(EditorSearch, ReplaceAllMatchesTheHitByHitLoop) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    SearchOptions options;
    std::size_t caret;  // where the search starts
  };
  const Case cases[] = {
      {"a a a", "a", "aa", Forward, 0},
      {"a a a", "a", "aa", 0, 5},
      {"aaaa", "a", "b", Forward, 1},                       // adjacent hits, from the middle
      {"aaaa", "aa", "a", 0, 4},
      {"検\r\n索 検　索 x検索", "検索", "探索", Forward | IncludeCRLF | IncludeSpace, 0},
      {"ﾊﾟｿｺﾝとパソコン", "パソコン", "PC", Forward | NoMatchZenkaku, 0},
      {"cat cats cat_s Cat", "cat", "dog", Forward | WholeWord, 0},
      {"cat cat.cat", "cat", "x_", WholeWord, 11},            // backward: the replacement makes a word end
      {"abc\r\nabc\r\n", "c\r\na", "-\n-", Forward | MatchCase, 0},
      {"xyz", "q", "r", Forward, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
    EditorModel loop = Model(c.text);
    loop.SetCaretOffset(c.caret);
    std::size_t n = 0;
    while (loop.Search(c.pattern, c.options) && n < 100) {
      const std::size_t start = loop.SelStart();
      loop.ReplaceSelection(c.replacement);
      if (!(c.options & Forward)) loop.SetCaretOffset(start);
      ++n;
    }
    EditorModel bulk = Model(c.text);
    bulk.SetCaretOffset(c.caret);
    bulk.SetModified(false);
    std::size_t done = bulk.ReplaceAll(c.pattern, c.options, c.replacement);
    // Where the bulk stops early, the caller goes on hit by hit.
    while (bulk.Search(c.pattern, c.options) && done < 100) {
      const std::size_t start = bulk.SelStart();
      bulk.ReplaceSelection(c.replacement);
      if (!(c.options & Forward)) bulk.SetCaretOffset(start);
      ++done;
    }
    EXPECT_EQ(n == 0, std::string_view(c.pattern) == "q");  // every other case has hits
    EXPECT_EQ(bulk.Text(), loop.Text());
    EXPECT_EQ(done, n);
    EXPECT_EQ(bulk.CaretOffset(), loop.CaretOffset());
    EXPECT_FALSE(bulk.HasSelection());
    if (n == 0) {
      EXPECT_FALSE(bulk.CanUndo());
      continue;
    }
    if (!(c.options & WholeWord) || (c.options & Forward)) {
      bulk.Undo();
      EXPECT_EQ(bulk.Text(), c.text);
      EXPECT_FALSE(bulk.CanUndo());
      EXPECT_FALSE(bulk.Modified());
    }
  }
}

TEST(EditorMisc, RowNumbersWordAtCaretAndLinks) {
  EditorModel m = Model("abcdefgh\r\nxy", true, 4);
  m.SetWrapOption({true, false, true, true});
  EXPECT_EQ(m.RowCount(), 3u);
  EXPECT_EQ(m.RowNumber(1, nmRow), 2u);
  EXPECT_EQ(m.RowNumber(1, nmLine), 0u);  // a continuation row shows no number
  EXPECT_EQ(m.RowNumber(2, nmLine), 2u);

  m.SetText("今日はgood天気 www.example.jp です");
  m.SetCaretOffset(10);  // inside "good"
  EXPECT_EQ(m.WordAtCaret(), "good");
  m.SetCaretOffset(0);
  EXPECT_EQ(m.WordAtCaret(), "今日");
  const auto link = m.LinkAtOffset(25);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->text, "www.example.jp");
  EXPECT_EQ(link->offset, 20u);
  EXPECT_FALSE(m.LinkAtOffset(3));
}

}  // namespace
}  // namespace lumora::editor

namespace lumora::editor {
namespace {

// ---- every edit, undo and redo against a plain string ----

// The same document as a string, with the caret, the anchor and whole-text
// snapshots for undo. Offsets snap as the model's must: into a CR LF pair to
// its CR, into a character to its start.
struct PlainModel {
  struct State {
    std::string text;
    std::size_t caret = 0, anchor = 0;
  };
  State now;
  std::deque<std::pair<State, State>> undo;  // before, after
  std::vector<std::pair<State, State>> redo;
  std::optional<std::pair<std::size_t, std::size_t>> hit;  // remembered at the caret
  std::size_t limit = 0;

  std::size_t Snap(std::size_t off) const {
    const std::string& t = now.text;
    off = std::min(off, t.size());
    if (off > 0 && off < t.size() && t[off - 1] == '\r' && t[off] == '\n') return off - 1;
    while (off > 0 && off < t.size() && (static_cast<unsigned char>(t[off]) & 0xC0) == 0x80) --off;
    return off;
  }
  static std::string Normalize(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\r' || s[i] == '\n') {
        out += "\r\n";
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      } else {
        out += s[i];
      }
    }
    return out;
  }
  void Place(std::size_t caret, std::size_t anchor) {
    now.caret = caret;
    now.anchor = anchor;
    hit.reset();
  }
  // Replaces [from, to) and puts the caret after the new text, as one step.
  void Edit(std::size_t from, std::size_t to, std::string_view text) {
    const std::string ins = Normalize(text);
    if (from == to && ins.empty()) return;
    const State before = now;
    now.text.replace(from, to - from, ins);
    Place(from + ins.size(), from + ins.size());
    undo.emplace_back(before, now);
    if (undo.size() > limit) undo.pop_front();
    redo.clear();
  }
  std::size_t SelStart() const { return std::min(now.caret, now.anchor); }
  std::size_t SelEnd() const { return std::max(now.caret, now.anchor); }
  bool HasSelection() const { return now.caret != now.anchor; }
  std::size_t CharBefore(std::size_t off) const {
    if (off >= 2 && now.text.compare(off - 2, 2, "\r\n") == 0) return off - 2;
    do --off; while (off > 0 && (static_cast<unsigned char>(now.text[off]) & 0xC0) == 0x80);
    return off;
  }
  std::size_t CharAfter(std::size_t off) const {
    if (now.text.compare(off, 2, "\r\n") == 0) return off + 2;
    do ++off; while (off < now.text.size() && (static_cast<unsigned char>(now.text[off]) & 0xC0) == 0x80);
    return off;
  }
  bool InsidePair(std::size_t off) const {
    return off > 0 && off < now.text.size() && now.text[off - 1] == '\r' && now.text[off] == '\n';
  }
};

TEST(EditorUndo, RandomEditsUndoAndRedoMatchAPlainString) {
  const char* pieces[] = {"a", "あ", "\r\n", "\n", "\r", "x\ny", "ｶﾞ", "😀", "\r\n\r\n", "z\r"};
  std::mt19937 rng(7);
  EditorModel m;
  m.SetWordWrap(true);
  m.SetWrapWidth(5);
  m.SetUndoLimit(40);
  PlainModel ref;
  ref.limit = 40;
  ref.now.text = "ab\r\ncd\r\n日本\r\n\r\nxyz";
  m.SetText(ref.now.text);
  m.SetHitStyle(hsCaret);
  for (int step = 0; step < 4000; ++step) {
    const std::size_t len = ref.now.text.size();
    const std::string piece = pieces[rng() % std::size(pieces)];
    std::string what;
    switch (rng() % 10) {
      case 0: {
        const std::size_t off = rng() % (len + 1);
        what = "caret " + std::to_string(off);
        m.SetCaretOffset(off);
        const std::size_t s = ref.Snap(off);
        ref.Place(s, s);
        break;
      }
      case 1: {
        const std::size_t a = rng() % (len + 1), c = rng() % (len + 1);
        what = "select " + std::to_string(a) + " " + std::to_string(c);
        m.Select(a, c);
        ref.Place(ref.Snap(c), ref.Snap(a));
        break;
      }
      case 2:
      case 3:
        what = "replace " + piece;
        m.ReplaceSelection(piece);
        ref.Edit(ref.SelStart(), ref.SelEnd(), piece);
        break;
      case 4:
        what = "type " + piece;
        m.TypeText(piece, false);
        ref.Edit(ref.SelStart(), ref.SelEnd(), piece);
        break;
      case 5:
        what = "backspace";
        m.Backspace();
        if (ref.HasSelection()) ref.Edit(ref.SelStart(), ref.SelEnd(), "");
        else if (ref.now.caret > 0) ref.Edit(ref.CharBefore(ref.now.caret), ref.now.caret, "");
        break;
      case 6:
        what = "delete";
        m.DeleteChar();
        if (ref.HasSelection()) ref.Edit(ref.SelStart(), ref.SelEnd(), "");
        else if (ref.now.caret < len) ref.Edit(ref.now.caret, ref.CharAfter(ref.now.caret), "");
        break;
      case 7:
        what = "undo";
        m.Undo();
        if (!ref.undo.empty()) {
          const PlainModel::State& before = ref.undo.back().first;
          ref.Place(before.caret, before.anchor);
          ref.now.text = before.text;
          ref.redo.push_back(ref.undo.back());
          ref.undo.pop_back();
        }
        break;
      case 8:
        what = "redo";
        m.Redo();
        if (!ref.redo.empty()) {
          const PlainModel::State& after = ref.redo.back().second;
          ref.Place(after.caret, after.anchor);
          ref.now.text = after.text;
          ref.undo.push_back(ref.redo.back());
          ref.redo.pop_back();
        }
        break;
      case 9: {
        // A piece of the text as a search string, starting anywhere, also
        // between a CR and its LF: a hit never starts or ends inside the pair.
        const std::size_t at = rng() % (len + 1);
        std::string pattern = ref.now.text.substr(at, 1 + rng() % 4);
        while (!pattern.empty() && (static_cast<unsigned char>(pattern.back()) & 0xC0) == 0x80) pattern.pop_back();
        if (!pattern.empty() && (static_cast<unsigned char>(pattern.back()) & 0xC0) == 0xC0) pattern.pop_back();
        if (pattern.empty() || (static_cast<unsigned char>(pattern[0]) & 0xC0) == 0x80) break;
        what = "search " + pattern;
        const bool found = m.Search(pattern, SearchOption::Forward | SearchOption::MatchCase);
        std::size_t from = ref.now.caret;
        if (ref.HasSelection()) from = ref.SelEnd();
        else if (ref.hit && ref.hit->first == ref.now.caret) from = ref.hit->first + ref.hit->second;
        std::size_t q = ref.now.text.find(pattern, from);
        while (q != std::string::npos && (ref.InsidePair(q) || ref.InsidePair(q + pattern.size())))
          q = ref.now.text.find(pattern, q + 1);
        ASSERT_EQ(found, q != std::string::npos) << step << " " << what;
        if (found) {
          ref.Place(q, q);
          ref.hit = {q, pattern.size()};
        }
        break;
      }
    }
    ASSERT_EQ(m.Text(), ref.now.text) << step << " " << what;
    ASSERT_EQ(m.CaretOffset(), ref.now.caret) << step << " " << what;
    ASSERT_EQ(m.HasSelection(), ref.HasSelection()) << step << " " << what;
    if (ref.HasSelection()) {
      ASSERT_EQ(m.SelStart(), ref.SelStart()) << step << " " << what;
      ASSERT_EQ(m.SelEnd(), ref.SelEnd()) << step << " " << what;
    }
    ASSERT_EQ(m.CanUndo(), !ref.undo.empty()) << step << " " << what;
    ASSERT_EQ(m.CanRedo(), !ref.redo.empty()) << step << " " << what;
  }
}

TEST(EditorUndo, NoCaretInsideALineBreak) {
  // A search string that starts with the LF of a CR LF pair finds nothing
  // there, so typing and undoing leave the text as it was.
  EditorModel m = Model("ab\r\ncd");
  m.SetHitStyle(hsCaret);
  EXPECT_FALSE(m.Search("\ncd", SearchOption::Forward));
  EXPECT_FALSE(m.Search("b\r", SearchOption::Forward));
  m.SetCaretOffset(3);
  EXPECT_EQ(m.CaretOffset(), 2u);
  m.TypeText("x");
  EXPECT_EQ(m.Text(), "abx\r\ncd");
  m.Undo();
  EXPECT_EQ(m.Text(), "ab\r\ncd");
  // The document never splits a pair either.
  TextDocument d;
  d.SetText("ab\r\ncd");
  d.Replace(3, 3, "x");  // between CR and LF: before the CR
  EXPECT_EQ(d.Text(), "abx\r\ncd");
  d.Replace(2, 4, "");  // up to the LF: the pair stays whole
  EXPECT_EQ(d.Text(), "ab\r\ncd");
}

}  // namespace
}  // namespace lumora::editor

namespace lumora::editor {
namespace {

TEST(EditorUndo, ModifiedFollowsTheSavePoint) {
  EditorModel m = Model("");
  m.TypeText("a");
  m.TypeText("b");  // one typing run
  m.SetModified(false);  // saved as "ab"
  m.TypeText("c");  // typing never joins a step across the save
  EXPECT_TRUE(m.Modified());
  m.Undo();
  EXPECT_EQ(m.Text(), "ab");
  EXPECT_FALSE(m.Modified());
  m.Undo();  // past the save point
  EXPECT_EQ(m.Text(), "");
  EXPECT_TRUE(m.Modified());
  m.Redo();
  EXPECT_FALSE(m.Modified());

  // Two steps after the save; one undo leaves a text unlike the saved one.
  m.TypeText("c");
  m.SetCaretOffset(0);
  m.TypeText("d");
  m.Undo();
  EXPECT_EQ(m.Text(), "abc");
  EXPECT_TRUE(m.Modified());
  m.Undo();
  EXPECT_FALSE(m.Modified());

  // Undo past the save point, then edit: the saved state cannot come back.
  m.Undo();
  m.TypeText("z");
  EXPECT_FALSE(m.CanRedo());
  EXPECT_TRUE(m.Modified());
  m.Undo();
  EXPECT_EQ(m.Text(), "");
  EXPECT_TRUE(m.Modified());
}

TEST(EditorUndo, CaretAndSelectionComeBack) {
  EditorModel m = Model("abcd\r\nefgh");
  m.Select(1, 8);  // "bcd\r\nef", caret at its end
  m.ReplaceSelection("X");
  EXPECT_EQ(m.Text(), "aXgh");
  m.Undo();
  EXPECT_EQ(m.Text(), "abcd\r\nefgh");
  EXPECT_EQ(m.SelectedText(), "bcd\r\nef");
  EXPECT_EQ(m.CaretOffset(), 8u);
  m.Redo();
  EXPECT_EQ(m.Text(), "aXgh");
  EXPECT_FALSE(m.HasSelection());
  EXPECT_EQ(m.CaretOffset(), 2u);
  // A selection made backwards comes back with the caret at its start.
  m.Select(4, 1);
  m.DeleteSelection();
  m.Undo();
  EXPECT_EQ(m.CaretOffset(), 1u);
  EXPECT_EQ(m.SelectedText(), "Xgh");
  // A new edit forgets what could be redone.
  m.Undo();
  EXPECT_TRUE(m.CanRedo());
  m.TypeText("q");
  EXPECT_FALSE(m.CanRedo());
}

}  // namespace
}  // namespace lumora::editor
