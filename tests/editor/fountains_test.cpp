/*
 * Colours text with the C++, Delphi, HTML and Perl fountains and checks which item each stretch of
 * it took its colour from. Marked gives the items distinct colours, Render sends the text through
 * an EditorModel and a LineStyleCache, and NameOf turns a run's style back into an item name, so
 * expected results read as bracketed text. What one line leaves open, such as a comment or quote,
 * must carry into the next, so lines are requested in order from the first. Further tests use
 * random edits, random lines, one very long line and changed fountain data.
 */
#include "editor/fountains/fountain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>

#include "editor/model/editormodel.h"

namespace lumora::editor {
namespace {

// Fountain data whose every item has a colour of its own, so that a run tells
// which item coloured it. Items listed in `plain` keep the editor's colours.
TFountainData Marked(TFountainKind kind, std::initializer_list<int> plain = {}) {
  // The three groups use separate colour channels and so cannot collide: item i gets red i + 1,
  // Reserve gets green 0x77 and bracket k gets blue 0x10 + k. Item 0 is therefore (1, 0, 0) and
  // bracket 1 is (0, 0, 0x11).
  TFountainData f = FreshFountain(kind);
  for (std::size_t i = 0; i < f.items.size(); ++i) f.items[i].Color = RgbColour(static_cast<int>(i) + 1, 0, 0);
  // This has to come after the loop above, which would otherwise colour the plain items again. The
  // indices must belong to items of the same kind, since they go straight into the item list.
  for (int p : plain) f.items[static_cast<std::size_t>(p)].Color = clNone;
  f.Reserve.Color = RgbColour(0, 0x77, 0);
  for (std::size_t k = 0; k < f.Brackets.size(); ++k) f.Brackets[k].ItemColor.Color = RgbColour(0, 0, 0x10 + static_cast<int>(k));
  return f;
}

// Finds the item by comparing finished styles, first match first: items, then Reserve, then
// brackets. The answer is only unambiguous while all colours differ, which is what Marked
// arranges. Two plain items would share one style, and the earlier name would win.
std::string NameOf(const TFountainData& f, const TokenStyle& s) {
  const auto& names = FountainItemNames(f.kind);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (StyleOf(f.items[i]) == s) return names[i];
  if (StyleOf(f.Reserve) == s) return "Reserve";
  for (std::size_t k = 0; k < f.Brackets.size(); ++k)
    if (StyleOf(f.Brackets[k].ItemColor) == s) return "Bracket" + std::to_string(k);
  // A style that belongs to no item shows up as "?" in the rendered text, so the comparison with
  // the expected text fails visibly.
  return "?";
}

// The text with every run written as [Item|text], line by line through the
// control's own cache.
std::string Render(const TFountain& fountain, std::string_view text) {
  // The model splits the text into lines and the cache supplies the state each line starts in, so
  // a test covers the carrying of state as well as the colouring of single lines.
  EditorModel m;
  m.SetText(text);
  LineStyleCache cache;
  cache.SetStyler(&fountain);
  std::vector<StyledRun> runs;
  std::string out;
  for (std::size_t l = 0; l < m.Document().LineCount(); ++l) {
    const std::string_view line = m.Document().Line(l);
    cache.Runs(m.Document(), l, runs);
    std::size_t at = 0;
    for (const auto& r : runs) {
      // Runs must be in order, non-empty and inside the line. Two runs may touch, as in
      // [Int|1.5e-3f][Symbol|;]. These are EXPECT checks because the ASSERT forms need a function
      // returning void.
      EXPECT_LE(at, r.start);
      EXPECT_LT(r.start, r.end);
      EXPECT_LE(r.end, line.size());
      // Text between two runs is copied without brackets, which is how uncoloured text appears in
      // the expected strings. The same is done below for what follows the last run.
      out += line.substr(at, r.start - at);
      out += "[" + NameOf(fountain.Data(), r.style) + "|" + std::string(line.substr(r.start, r.end - r.start)) + "]";
      at = r.end;
    }
    out += line.substr(at);
    // The newline goes between lines only. A text ending in a newline has an empty last line, so
    // its own final newline is still reproduced.
    if (l + 1 < m.Document().LineCount()) out += "\n";
  }
  return out;
}

// One input and the text Render must produce from it. The name is printed on failure, to tell
// apart the many cases of one test.
struct Case {
  const char* name;
  const char* text;
  const char* expected;
};

void Check(const TFountain& f, std::initializer_list<Case> cases) {
  for (const auto& c : cases) EXPECT_EQ(Render(f, c.text), c.expected) << c.name;
}

// With Ank plain, identifiers and blanks stay outside the brackets. The cases with line ends check
// the carried state: an open comment, a raw string, and a backslash at the end of a directive, a
// string or a line comment. In the raw string the first )" does not close it, because the
// delimiter is q and only )q" ends it.
TEST(CppFountain, Tokens) {
  const TCppFountain f(Marked(TFountainKind::Cpp, {cpp::Ank}));
  Check(f, {
      {"words, numbers, symbols", "int n = 0x1F + 1'000 + 1.5e-3f;",
       "[Reserve|int] n [Symbol|=] [Int|0x1F] [Symbol|+] [Int|1'000] [Symbol|+] [Int|1.5e-3f][Symbol|;]"},
      {"literals with prefixes and escapes", "auto s = u8\"a\\\"/*\"; char c = '\\'';",
       "[Reserve|auto] s [Symbol|=] [Str|u8\"a\\\"/*\"][Symbol|;] [Reserve|char] c [Symbol|=] [Str|'\\'']"
       "[Symbol|;]"},
      {"comments", "a /* b\nc */ d // e /* f\ng",
       "a [Bracket0|/* b]\n[Bracket0|c */] d [Comment|// e /* f]\ng"},
      {"raw string over lines", "x = R\"q(a )\" b\n)\" )q\" y",
       "x [Symbol|=] [Str|R\"q(a )\" b]\n[Str|)\" )q\"] y"},
      {"preprocessor", "  #include \"a//b.h\" // note\n#define X 1 \\\n  + 2\nint",
       "  [PreProcessor|#include \"a//b.h\" ][Comment|// note]\n[PreProcessor|#define X 1 \\]\n[PreProcessor|  + 2]\n"
       "[Reserve|int]"},
      {"continued string and comment", "s = \"a\\\nb\" c // d\\\ne\nf",
       "s [Symbol|=] [Str|\"a\\]\n[Str|b\"] c [Comment|// d\\]\n[Comment|e]\nf"},
      {"other characters", "x = 全角; // 日本語", "x [Symbol|=] [DBCS|全角][Symbol|;] [Comment|// 日本語]"},
  });
  // Here Ank has a colour, so identifiers and the blanks between them join into a single run
  // instead of one run for each word.
  const TCppFountain ank(Marked(TFountainKind::Cpp));
  EXPECT_EQ(Render(ank, "a  b"), "[Ank|a  b]") << "blanks take the Ank colour";
}

// A number must look past its first dot: 1.5E3 is one Int, but in 1..9 the two dots form a Symbol
// between two Ints. After asm the text takes AsmBlock until end, while comments inside the block
// keep their bracket colour. A string without a closing quote runs to the end of its line, and a
// compiler directive in braces is coloured like a brace comment.
TEST(DelphiFountain, Tokens) {
  const TDelphiFountain f(Marked(TFountainKind::Delphi, {delphi::Ank}));
  Check(f, {
      {"reserved words ignore case", "Begin x := $FF + 1.5E3; END", "[Reserve|Begin] x [Symbol|:=] [Int|$FF] "
                                                                   "[Symbol|+] [Int|1.5E3][Symbol|;] [Reserve|END]"},
      {"strings and character codes", "s := 'it''s'#13#$0A + 'x", "s [Symbol|:=] [Str|'it''s'#13#$0A] [Symbol|+] "
                                                                   "[Str|'x]"},
      {"ranges are not fractions", "a[1..9]", "a[Symbol|[][Int|1][Symbol|..][Int|9][Symbol|]]"},
      {"both brackets and line comments", "{ a\nb } (* c *) // d\n{$R *.res}",
       "[Bracket0|{ a]\n[Bracket0|b }] [Bracket1|(* c *)] [Comment|// d]\n[Bracket0|{$R *.res}]"},
      {"asm blocks", "asm\n  mov eax, 1 { c }\nend; x", "[Reserve|asm]\n[AsmBlock|  mov eax, 1 ][Bracket0|{ c }]\n"
                                                         "[Reserve|end][Symbol|;] x"},
      {"other characters", "s := 'あ'; ｱ", "s [Symbol|:=] [Str|'あ'][Symbol|;] [DBCS|ｱ]"},
  });
}

// Inside a tag the first word is the element, later words are attributes, and what follows an
// equals sign is a value. Both the open tag and an open quoted value carry over a line end, as the
// img case shows. An ampersand or a less-than sign followed by a blank starts nothing and stays
// plain text.
TEST(HTMLFountain, Tokens) {
  const THTMLFountain f(Marked(TFountainKind::Html));
  Check(f, {
      {"a tag with values", "<a href=\"x.htm\" class=big>t &amp; &#12354;</A>",
       "[TagColor|<][TagElement|a][TagColor| ][TagAttribute|href][TagColor|=][TagAttributeValue|\"x.htm\"]"
       "[TagColor| ][TagAttribute|class][TagColor|=][TagAttributeValue|big][TagColor|>]t [Ampersand|&amp;] "
       "[Ampersand|&#12354;][TagColor|</][TagElement|A][TagColor|>]"},
      {"a tag over lines", "<img\n src = 'a\nb.png' alt>",
       "[TagColor|<][TagElement|img]\n[TagColor| ][TagAttribute|src][TagColor| = ][TagAttributeValue|'a]\n"
       "[TagAttributeValue|b.png'][TagColor| ][TagAttribute|alt][TagColor|>]"},
      {"comments", "a <!-- <b>\n--> c", "a [Bracket0|<!-- <b>]\n[Bracket0|-->] c"},
      {"declarations", "<!DOCTYPE html PUBLIC \"-//W3C\">",
       "[TagColor|<!][TagElement|DOCTYPE][TagColor| ][TagAttribute|html][TagColor| ][TagAttribute|PUBLIC]"
       "[TagColor| ][Str|\"-//W3C\"][TagColor|>]"},
      {"addresses in the text", "see http://example.com/a or me@example.jp, & < 3",
       "see [Url|http://example.com/a] or [Mail|me@example.jp], & < 3"},
  });
  // A tag name found in the word list takes the Reserve colour in place of TagElement. The list
  // holds "body" and the text has BODY, so the lookup ignores case.
  TFountainData words = Marked(TFountainKind::Html);
  words.ReserveWordList = {"body"};
  EXPECT_EQ(Render(THTMLFountain(words), "<BODY>"), "[TagColor|<][Reserve|BODY][TagColor|>]");
}

// Much of Perl depends on what stands before a character. A slash after a value such as $a or 2
// divides, while after split it opens a pattern. The letters s and y open a substitution or
// transliteration, except as a hash key in $h{s}, after an arrow, or before =>. Brackets used as
// quotes nest, so q(a (b) c) ends at the second closing one. In double quotes \$z is no variable,
// and $h{k} colours only $h.
TEST(PerlFountain, Tokens) {
  const TPerlFountain f(Marked(TFountainKind::Perl, {perl::Ank}));
  Check(f, {
      {"variables and calls", "my $x = @y + $#a + ${n} + $_ + &foo(1) && %h;",
       "[Reserve|my] [PerlVar|$x] [Symbol|=] [PerlVar|@y] [Symbol|+] [PerlVar|$#a] [Symbol|+] [PerlVar|${n}] "
       "[Symbol|+] [PerlVar|$_] [Symbol|+] [Ampersand|&foo][Symbol|(][Int|1][Symbol|)] [Symbol|&&] [PerlVar|%h]"
       "[Symbol|;]"},
      {"quotes", "'a $x' \"b\" `c` q(a (b) c) qw/x y/",
       "[SingleQuotation|'a $x'] [DoubleQuotation|\"b\"] [BackQuotation|`c`] [LiteralQuotation|q(a (b) c)] "
       "[LiteralQuotation|qw/x y/]"},
      {"variables inside quotes", "\"v $x @y \\$z $h{k}\" `ls $d`",
       "[DoubleQuotation|\"v ][PerlVar|$x][DoubleQuotation| ][PerlVar|@y][DoubleQuotation| \\$z ][PerlVar|$h]"
       "[DoubleQuotation|{k}\"] [BackQuotation|`ls ][PerlVar|$d][BackQuotation|`]"},
      {"patterns", "s{a}{b}g; tr/a-z/A-Z/; m!x!i; $h{s}; $o->y;",
       "[Pattern|s{a}{b}g][Symbol|;] [Pattern|tr/a-z/A-Z/][Symbol|;] [Pattern|m!x!i][Symbol|;] "
       "[PerlVar|$h][Symbol|{]s[Symbol|};] [PerlVar|$o][Symbol|->]y[Symbol|;]"},
      {"division or pattern", "$a / 2 / 3; split /,/, $s",
       "[PerlVar|$a] [Symbol|/] [Int|2] [Symbol|/] [Int|3][Symbol|;] [Reserve|split] [Pattern|/,/][Symbol|,] "
       "[PerlVar|$s]"},
      {"a quote over lines", "$s = \"a\nb\" . 'c\n", "[PerlVar|$s] [Symbol|=] [DoubleQuotation|\"a]\n"
                                                    "[DoubleQuotation|b\"] [Symbol|.] [SingleQuotation|'c]\n"},
      {"a substitution over lines", "s{a}\n  {b}x; 1", "[Pattern|s{a}]\n[Pattern|  {b}x][Symbol|;] [Int|1]"},
      {"comments, POD and data", "1 # c\n=pod\n$x\n=cut\n__END__\nfree", "[Int|1] [Comment|# c]\n[Comment|=pod]\n"
                                                                      "[Comment|$x]\n[Comment|=cut]\n"
                                                                      "[Reserve|__END__]\n[Comment|free]"},
      {"hash keys are no quotes", "y => 1, s=>2", "y [Symbol|=>] [Int|1][Symbol|,] s[Symbol|=>][Int|2]"},
  });
}

// The name after << decides where the body ends, and the body starts on the next line, so the rest
// of the print line is coloured as usual. There 1 << 2 remains a shift. The line " EOT" has a
// leading blank and does not match EOT, so the body goes on to the line after it.
TEST(PerlFountain, HereDocuments) {
  TFountainData data = Marked(TFountainKind::Perl, {perl::Ank});
  const char* text = "print <<\"EOT\", 1 << 2;\n<p class=\"x\">Hi &amp;</p>\n EOT\nEOT\n$x";
  EXPECT_EQ(Render(TPerlFountain(data), text),
            "[Reserve|print] [Here|<<\"EOT\"][Symbol|,] [Int|1] [Symbol|<<] [Int|2][Symbol|;]\n"
            "[TagColor|<][TagElement|p][TagColor| ][TagAttribute|class][TagColor|=][TagAttributeValue|\"x\"]"
            "[TagColor|>][Here|Hi ][Ampersand|&amp;][TagColor|</][TagElement|p][TagColor|>]\n"
            "[Here| EOT]\n[Here|EOT]\n[PerlVar|$x]");
  // With HTML colouring off, <b> is ordinary body text. The <<~ form lets the terminator be
  // indented, so "  END" closes the body and the 1 after it is an Int again.
  data.HereHtml = false;
  EXPECT_EQ(Render(TPerlFountain(data), "$a = <<~END;\n<b>\n  END\n1"),
            "[PerlVar|$a] [Symbol|=] [Here|<<~END][Symbol|;]\n[Here|<b>]\n[Here|  END]\n[Int|1]");
  const std::string longName(300, 'A');
  EXPECT_EQ(Render(TPerlFountain(data), "print <<" + longName + ";\n1"),
            "[Reserve|print] [Symbol|<<]" + longName + "[Symbol|;]\n[Int|1]")
      << "a terminator too long to remember starts no here-document";
}

// Colouring after edits, line by line from the edited one on, must give what
// colouring the whole text afresh gives.
void CheckEditsAgainstFreshColouring(const TFountain& fountain, const std::string& text) {
  EditorModel m;
  m.SetText(text);
  LineStyleCache cache;
  cache.SetStyler(&fountain);
  std::vector<StyledRun> runs, fresh;
  // Colours every line once, so that the cache holds a state for each of them before the first
  // edit. Without this the edits would have nothing outdated to correct.
  for (std::size_t l = 0; l < m.Document().LineCount(); ++l) cache.Runs(m.Document(), l, runs);
  // A fixed seed gives the same edits on each run, so a failure can be repeated from the round
  // number in its message.
  std::mt19937 rng(7);
  // These pieces open or close constructs that reach over lines in one of the languages. One
  // insertion can therefore change the colours of many lines below it.
  const std::string pieces[] = {"\"", "'", "/*", "*/", "<<EOT;\r\n", "\r\nEOT\r\n", "{", "}", "<!--", "-->", "<a href=", ">",
                                "#", "=pod\r\n", "\r\n=cut\r\n", "(*", "*)", "\\", "asm ", " end;", "q(", ")", "s{", "R\"x(", ")x\""};
  for (int round = 0; round < 300; ++round) {
    const std::size_t len = m.TextLength();
    // The start may be any offset up to and including the end of the text, and the range covers at
    // most three bytes before snapping. A third of the rounds only delete; the others put a piece
    // in place of the range.
    const std::size_t at = m.Document().SnapOffset(rng() % (len + 1));
    const std::size_t to = m.Document().SnapOffset(std::min(len, at + rng() % 4));
    m.Select(at, to);
    m.ReplaceSelection(rng() % 3 == 0 ? std::string() : pieces[rng() % std::size(pieces)]);
    // Only the line where the edit began is reported. The cache has to work out for itself how far
    // below it the colours change, and that is what the comparison tests.
    cache.Invalidate(m.Document().LineOfOffset(at));
    // A new cache in every round has no earlier states to reuse, so its runs are the reference for
    // the edited text.
    LineStyleCache clean;
    clean.SetStyler(&fountain);
    for (std::size_t l = 0; l < m.Document().LineCount(); ++l) {
      cache.Runs(m.Document(), l, runs);
      clean.Runs(m.Document(), l, fresh);
      ASSERT_EQ(runs, fresh) << "round " << round << " line " << l;
    }
  }
}

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string, which the caller's size check turns into a failure.
std::string Sample(const char* name) {
  std::ifstream in(std::string(LUMORA_SOURCE_DIR) + "/data/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Fountains, EditsColourLikeAFreshStart) {
  for (const auto& [kind, sample] : std::map<TFountainKind, const char*>{{TFountainKind::Html, "sample.htm"},
                                                                        {TFountainKind::Delphi, "sample.pas"},
                                                                        {TFountainKind::Perl, "sample.pl"},
                                                                        {TFountainKind::Cpp, "sample.cpp"}}) {
    SCOPED_TRACE(sample);
    const std::string text = Sample(sample);
    ASSERT_GT(text.size(), 200u);
    // No item is left plain here. Two plain items would have equal styles, and a mix-up between
    // them would go unnoticed when the runs are compared.
    const auto f = MakeFountain(Marked(kind));
    CheckEditsAgainstFreshColouring(*f, text);
  }
}

TEST(Fountains, AnyTextGivesOrderedRunsInsideTheLine) {
  std::mt19937 rng(11);
  const char alphabet[] = "ab_$@%&#'\"`/\\*{}()<>=;:!?.,0x9 \tqsmyrtwR";
  const std::string wide[] = {"あ", "ｱ", "漢"};
  for (TFountainKind kind : kFountainKinds) {
    const auto f = MakeFountain(InitialFountain(kind));
    // The state returned by one line is passed to the next for all 3000 rounds, so random lines
    // also begin inside comments, quotes and tags left open earlier.
    int state = 0;
    for (int round = 0; round < 3000; ++round) {
      std::string line;
      for (int k = static_cast<int>(rng() % 40); k > 0; --k) {
        // About one character in ten takes three bytes in UTF-8, so byte offsets and character
        // counts differ. The alphabet's size is reduced by one to leave out the terminating zero.
        if (rng() % 10 == 0) line += wide[rng() % 3];
        else line.push_back(alphabet[rng() % (sizeof alphabet - 1)]);
      }
      std::vector<StyledRun> runs;
      state = f->StyleLine(line, state, runs);
      std::size_t at = 0;
      for (const auto& r : runs) {
        ASSERT_LE(at, r.start) << line;
        ASSERT_LT(r.start, r.end) << line;
        ASSERT_LE(r.end, line.size()) << line;
        at = r.end;
      }
    }
  }
}

// The repeated piece is 21 bytes long in UTF-8, and the line exceeds the limit by at least 100
// bytes. The last run must not pass the limit but must end less than 30 bytes before it, so
// colouring cannot simply give up on a long line.
TEST(Fountains, HugeLinesAreColouredUpToTheLimit) {
  std::string line = "int x = 1; ";
  while (line.size() < TFountain::kMaxStyledLine + 100) line += "/* あ */ int y = 2; ";
  const TCppFountain f;
  std::vector<StyledRun> runs;
  f.StyleLine(line, 0, runs);
  ASSERT_FALSE(runs.empty());
  EXPECT_LE(runs.back().end, TFountain::kMaxStyledLine);
  EXPECT_GT(runs.back().end, TFountain::kMaxStyledLine - 30);
}

// The same text is rendered after each way of changing the data. CopyColours brings in the << and
// >> brackets but leaves the old words, so int is still reserved. SetData replaces everything, so
// "only" becomes the reserved word and int turns plain.
TEST(Fountains, DataChangesReachTheColours) {
  TCppFountain f;
  EXPECT_EQ(f.Data(), InitialFountain(TFountainKind::Cpp));
  TFountainData d = Marked(TFountainKind::Cpp, {cpp::Ank});
  d.Brackets[0] = {{RgbColour(0, 0, 0x10), clNone, 0}, "<<", ">>"};
  d.ReserveWordList = {"only"};
  f.CopyColours(d);
  EXPECT_EQ(Render(f, "<<a>> only int"), "[Bracket0|<<a>>] only [Reserve|int]")
      << "colours and brackets are copied, the word list is not";
  f.SetData(d);
  EXPECT_EQ(Render(f, "<<a>> only int"), "[Bracket0|<<a>>] [Reserve|only] int");
  // The kind None has no fountain, so callers of MakeFountain must be ready for a null result.
  EXPECT_EQ(MakeFountain(FreshFountain(TFountainKind::None)), nullptr);
  EXPECT_EQ(MakeFountain(FreshFountain(TFountainKind::Perl))->Kind(), TFountainKind::Perl);

  // Styles: RGB as the view paints it, the four flags, no colour for clNone.
  const TokenStyle s = StyleOf({clRed, clNone, static_cast<std::uint8_t>(fsBold | fsStrikeOut)});
  EXPECT_EQ(s, (TokenStyle{0xFF0000, TokenStyle::kNoColor, tfBold | tfStrikeOut}));
}

}  // namespace
}  // namespace lumora::editor
