#include "editor/model/textdocument.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace lumora::editor {
namespace {

TEST(TextDocument, LinesJoinWithCrLfWhateverTheLineEnds) {
  TextDocument d;
  d.SetText("あa\nb\r\nc\rd");
  EXPECT_EQ(d.LineCount(), 4u);
  EXPECT_EQ(d.Text(), "あa\r\nb\r\nc\r\nd");
  EXPECT_EQ(d.Length(), d.Text().size());
  EXPECT_EQ(d.LineStart(1), 6u);
  EXPECT_EQ(d.LineOfOffset(5), 0u);  // inside the CR LF: still line 0
  EXPECT_EQ(d.PosOfOffset(5), (TextPos{0, 4}));
  EXPECT_EQ(d.TextRange(3, 7), "a\r\nb");
  d.SetText("");
  EXPECT_EQ(d.LineCount(), 1u);
  EXPECT_EQ(d.RowCount(), 1u);
  d.SetText("x\r\n");
  EXPECT_EQ(d.LineCount(), 2u);  // a final line end leaves an empty last line
}

TEST(TextDocument, Cp932FiguresCountTwoPerLineEnd) {
  TextDocument d;
  d.SetText("あa\r\nｶb\r\n😀");
  // あ 2, a 1, CR LF 2, ｶ 1 (one byte in code page 932), b 1, CR LF 2, emoji 2 (wide, outside cp932).
  EXPECT_EQ(d.Cp932Length(), 11u);
  EXPECT_EQ(d.Cp932OfOffset(d.LineStart(1)), 5u);
  EXPECT_EQ(d.Cp932OfOffset(d.LineStart(1) + 3), 6u);  // after ｶ
  EXPECT_EQ(d.OffsetOfCp932(6), d.LineStart(1) + 3);
  EXPECT_EQ(d.OffsetOfCp932(1), 0u);  // inside あ: its start
  for (std::size_t off : {0u, 3u, 4u, 6u, 9u, 10u, 12u, 16u}) EXPECT_EQ(d.OffsetOfCp932(d.Cp932OfOffset(off)), off);
}

TEST(TextDocument, RowsMapToLinesAndOffsetsBothWays) {
  LayoutSettings s;
  s.wrapWidth = 4;
  s.WrapOption.FollowRetMark = true;
  TextDocument d(s);
  d.SetText("abcdefgh\r\nxy\r\nあいうえ");
  // Rows: abcd | efgh | xy | あい | うえ
  ASSERT_EQ(d.RowCount(), 5u);
  const RowInfo r1 = d.Row(1);
  EXPECT_EQ(r1.line, 0u);
  EXPECT_EQ(d.RowText(1), "efgh");
  EXPECT_FALSE(d.Row(0).endsLine);
  EXPECT_TRUE(r1.endsLine);
  EXPECT_EQ(r1.offset, 4u);
  EXPECT_EQ(d.Row(4).lineEndsBefore, 2u);
  EXPECT_EQ(d.RowText(4), "うえ");
  EXPECT_EQ(d.FirstRowOfLine(2), 3u);
  EXPECT_EQ(d.RowOfOffset(4), 1u);        // a wrap point belongs to the row it starts
  EXPECT_EQ(d.RowOfOffset(4, true), 0u);  // or, upstream, to the row it ends
  EXPECT_EQ(d.RowOfOffset(d.Length()), 4u);
  s.wrapWidth = 80;
  d.SetLayout(s);
  EXPECT_EQ(d.RowCount(), 3u);
}

// Random edits against a plain string: the text, every line start and the rows
// must equal those of a document built afresh from the same text.
TEST(TextDocument, RandomEditsMatchAFreshDocument) {
  LayoutSettings s;
  s.wrapWidth = 7;
  std::mt19937 rng(42);
  const char* pieces[] = {"a", "あ", "\r\n", "、", "「", "hello world ", "\r\nx\r\n", "ｶﾞ", ""};
  std::string base;
  for (int i = 0; i < 3000; ++i) base += (i % 7 == 0 ? "長い行のテキスト、です。abc def\r\n" : "x\r\n");
  TextDocument d(s);
  d.SetText(base);
  std::string ref = d.Text();
  for (int step = 0; step < 400; ++step) {
    std::size_t a = d.SnapOffset(rng() % (ref.size() + 1));
    std::size_t b = d.SnapOffset(a + rng() % (step % 50 == 0 ? 40000 : 12));
    if (a > 0 && ref[a - 1] == '\r') --a;  // keep CR LF pairs whole
    if (b > 0 && b < ref.size() && ref[b - 1] == '\r') --b;
    if (b < a) b = a;
    std::string ins = pieces[rng() % 9];
    if (step % 97 == 0) for (int k = 0; k < 1500; ++k) ins += "line\r\n";  // splits blocks
    d.Replace(a, b, ins);
    ref.replace(a, b - a, ins);
    ASSERT_EQ(d.Length(), ref.size()) << step;
  }
  EXPECT_EQ(d.Text(), ref);
  TextDocument fresh(s);
  fresh.SetText(ref);
  ASSERT_EQ(d.LineCount(), fresh.LineCount());
  ASSERT_EQ(d.RowCount(), fresh.RowCount());
  EXPECT_EQ(d.Cp932Length(), fresh.Cp932Length());
  for (std::size_t l = 0; l < d.LineCount(); l += 3) {
    ASSERT_EQ(d.LineStart(l), fresh.LineStart(l)) << l;
    ASSERT_EQ(d.FirstRowOfLine(l), fresh.FirstRowOfLine(l)) << l;
  }
  for (std::size_t r = 0; r < d.RowCount(); r += 5) {
    ASSERT_EQ(d.Row(r).offset, fresh.Row(r).offset) << r;
    ASSERT_EQ(d.RowOfOffset(d.Row(r).offset), fresh.RowOfOffset(fresh.Row(r).offset)) << r;
  }
}

// A layout done in parts: edits and lookups stay consistent while blocks are
// due, and once all are laid out the rows are those of a fresh layout.
TEST(TextDocument, LayoutInPartsEndsAsAFreshLayout) {
  std::mt19937 rng(11);
  std::string base;
  for (int i = 0; i < 5000; ++i) base += i % 5 ? "短い行\r\n" : "とても長い行のテキスト、です。abc def ghi jkl\r\n";
  LayoutSettings s;
  s.wrapWidth = 30;
  TextDocument d(s);
  d.SetText(base, true);
  EXPECT_TRUE(d.LayoutPending());
  EXPECT_EQ(d.RowCount(), d.LineCount());  // not cut into rows yet
  s.wrapWidth = 9;
  d.SetLayout(s, true);
  std::string ref = base;
  auto consistent = [&] {
    for (std::size_t r = 0; r < d.RowCount(); r += 97) {
      const RowInfo row = d.Row(r);
      ASSERT_EQ(d.RowOfOffset(row.offset), r);
      ASSERT_EQ(d.FirstRowOfLine(row.line) <= r, true);
    }
  };
  // The rows around a line come first.
  const std::size_t mid = d.LineCount() / 2;
  EXPECT_TRUE(d.LayOutFrom(mid, 40));
  const std::size_t first = d.FirstRowOfLine(mid);
  for (std::size_t r = first; r < first + 40; ++r) EXPECT_LE(RowWidth(d.RowText(r), 8), 9 + 2) << r;
  consistent();
  int steps = 0;
  bool more = true;
  while (more) {
    const std::size_t a = d.SnapOffset(rng() % (ref.size() + 1));
    const char* pieces[] = {"x", "、長い長い長い長い\r\n", "", "abcdefghijklmnop"};
    const std::string ins = pieces[rng() % 4];
    const std::size_t b = d.SnapOffset(std::min(ref.size(), a + rng() % 30));
    d.Replace(a, b, ins);
    ref.replace(a, b - a, ins);
    more = d.LayOutSome(5000);
    consistent();
    ++steps;
  }
  EXPECT_GT(steps, 3);
  EXPECT_EQ(d.Text(), ref);
  TextDocument fresh(s);
  fresh.SetText(ref);
  ASSERT_EQ(d.RowCount(), fresh.RowCount());
  for (std::size_t r = 0; r < d.RowCount(); r += 7) ASSERT_EQ(d.Row(r).offset, fresh.Row(r).offset) << r;
}

// Built on several threads, a text has the lines, rows and figures it has when
// one thread builds it, wherever the pieces are cut: in a CR LF, right after a
// lone CR, inside a long line, at the last byte of a character, at the end.
TEST(TextDocument, ThreadsBuildAndLayOutAsOneThreadDoes) {
  std::string mixed;
  for (int i = 0; i < 40; ++i) {
    mixed += i % 3 ? "日本語の行、です。abc def" : "とても長い行のテキスト、です。これは折り返される。wrap me please now";
    mixed += i % 4 == 0 ? "\r\n" : i % 4 == 1 ? "\n" : i % 4 == 2 ? "\r" : "\r\n\r\n";
  }
  const std::string texts[] = {mixed, mixed + "末尾に改行なし", "\r\n\r\n\r", "\n", "一行だけ、改行のない長い行です。" + mixed.substr(0, 30)};
  LayoutSettings s;
  s.wrapWidth = 11;
  auto same = [](const TextDocument& a, const TextDocument& b) {
    ASSERT_EQ(a.Text(), b.Text());
    ASSERT_EQ(a.LineCount(), b.LineCount());
    ASSERT_EQ(a.RowCount(), b.RowCount());
    ASSERT_EQ(a.Cp932Length(), b.Cp932Length());
    for (std::size_t l = 0; l < a.LineCount(); ++l) {
      ASSERT_EQ(a.Line(l), b.Line(l)) << l;
      ASSERT_EQ(a.LineCp932Width(l), b.LineCp932Width(l)) << l;
    }
    for (std::size_t r = 0; r < a.RowCount(); ++r) {
      const RowInfo x = a.Row(r), y = b.Row(r);
      ASSERT_EQ(x.line, y.line) << r;
      ASSERT_EQ(x.start, y.start) << r;
      ASSERT_EQ(x.end, y.end) << r;
      ASSERT_EQ(x.offset, y.offset) << r;
      ASSERT_EQ(x.endsLine, y.endsLine) << r;
    }
  };
  for (const std::string& text : texts) {
    for (bool defer : {false, true}) {
      TextDocument one(s);
      one.SetParallelism({1, 1});
      one.SetText(text, defer);
      while (one.LayOutSome(1 << 20)) {
      }
      for (unsigned threads : {2u, 3u, 7u}) {
        for (std::size_t piece = 1; piece <= text.size(); piece += piece < 40 ? 1 : 37) {
          SCOPED_TRACE(testing::Message() << "size " << text.size() << " threads " << threads << " piece " << piece
                                          << (defer ? " deferred" : ""));
          TextDocument many(s);
          many.SetParallelism({threads, piece});
          many.SetText(text, defer);
          EXPECT_EQ(many.LayoutPending(), defer);
          while (many.LayOutSome(3 * piece)) {
          }
          same(one, many);
          if (testing::Test::HasFatalFailure()) return;
          // An edit across a cut goes on as in the one-thread text.
          TextDocument edited = TextDocument(s), ref = TextDocument(s);
          edited.SetParallelism({threads, piece});
          ref.SetParallelism({1, 1});
          edited.SetText(text);
          ref.SetText(text);
          const std::size_t at = edited.SnapOffset(text.size() / 2), to = edited.SnapOffset(text.size() / 2 + 9);
          edited.Replace(at, to, "挿入\r\nX");
          ref.Replace(at, to, "挿入\r\nX");
          same(ref, edited);
          if (testing::Test::HasFatalFailure()) return;
        }
      }
    }
  }
}

TEST(TextDocument, ReplaceReportsTheStoredLength) {
  TextDocument d;
  d.SetText("abc");
  EXPECT_EQ(d.Replace(1, 2, "x\ny\rz"), 7u);  // both lone ends become CR LF
  EXPECT_EQ(d.Text(), "ax\r\ny\r\nzc");
  EXPECT_EQ(d.Replace(0, d.Length(), ""), 0u);
  EXPECT_EQ(d.Text(), "");
}

}  // namespace
}  // namespace lumora::editor
