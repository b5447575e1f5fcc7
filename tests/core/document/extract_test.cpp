#include "core/document/extract.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bytes.h"
#include "wordfile.h"
#include "core/text/cp932.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using testing_support::Bytes;

std::string Data(const std::string& name) { return std::string(LUMORA_TEST_DATA) + "/extract/" + name; }

// Collects what a reader hands to its sink. Each view is copied into a string of its own, so the
// lines stay valid after the reader has returned, and the sink always answers true, so the reading
// is never cut short from here.
std::vector<std::string> Lines(const std::function<void(const TExtractSink&)>& read) {
  std::vector<std::string> lines;
  read([&](std::string_view l) {
    lines.emplace_back(l);
    return true;
  });
  return lines;
}

// Gives the code units as raw bytes in the host's order. The length is passed explicitly because
// ASCII characters contain zero bytes; 𠮷 is two units and so gives four bytes.
std::string Utf16(const std::u16string& s) { return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2); }

// Gives each test a scratch directory named after the process id, so that test processes running
// side by side don't remove each other's files.
class ExtractFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lumora-extract-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string p = (dir_ / name).string();
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // path returned names a complete file.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  fs::path dir_;
};

TEST_F(ExtractFiles, DocumentKindLooksAtTheFirstSixBytesOnly) {
  EXPECT_EQ(DocumentKind(Write("a.txt", "{\\rtf1\\ansi x}")), TDocumentKind::RichText);
  EXPECT_EQ(DocumentKind(Write("b.doc", "{\\rtf1")), TDocumentKind::RichText);
  EXPECT_EQ(DocumentKind(Write("c.xls", Bytes({0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0}))), TDocumentKind::Compound);
  EXPECT_EQ(DocumentKind(Write("d.rtf", "{\\rtf")), TDocumentKind::PlainText);
  EXPECT_EQ(DocumentKind(Write("e.rtf", "{\\RTF1 x")), TDocumentKind::PlainText);
  std::string message;
  const std::string missing = (dir_ / "missing.doc").string();
  EXPECT_EQ(DocumentKind(missing, &message), TDocumentKind::Unreadable);
  EXPECT_EQ(message, missing + "を開くことはできませんでした。\r次のファイルを検索します。");
  // A FIFO is no document: it is refused at once instead of hanging the reader.
  const std::string fifo = (dir_ / "pipe.txt").string();
  // The owner may read and write the FIFO, so the refusal comes from the kind of file and not from
  // its permissions.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(DocumentKind(fifo), TDocumentKind::Unreadable);
}

// The order of the steps shows in the results. Tags go before references are replaced, or the
// "<b>" made from "&lt;b&gt;" would itself be removed. "&lt;" is replaced before "&amp;", so
// "&amp;lt;" ends as "&lt;" and not as "<".
TEST(HtmlToText, RemovesTagsAndReplacesTheKnownReferences) {
  const struct {
    const char* html;
    const char* text;
  } cases[] = {
      {"&lt;b&gt;", "<b>"},
      {"a&nbsp;b a&NBSPb", "ab ab"},
      {"<p>一行目</p>\r\n<p>二行目</p>", "一行目\r\n二行目"},
      {"前<a\r\nhref=\"x\">リンク</a>後", "前リンク後"},  // the break inside the tag goes with it
      {"x<y<b>z", "xz"},                                // a "<" inside a tag starts a new one
      {"a < b", "a < b"},                                // an open tag at the end keeps the rest
      {"&Quot;引用&QUOT; &Amp; &copy;&COPY 2024", "”引用” & (C)(C) 2024"},
      {"&amp;lt; stays", "&lt; stays"},                  // the replacements run one after the other
      {"&eacute; &#12354;", "&eacute; &#12354;"},        // nothing else is touched
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlToText(c.html), c.text) << c.html;
}

TEST(HtmlToReadableText, GivesTheTextAReaderSees) {
  const struct {
    const char* html;
    const char* text;
  } cases[] = {
      // References: named (case-sensitive), decimal, hexadecimal; unknown ones stay.
      {"&amp; &#12354; &hellip; &#x1F44D; &eacute;&Eacute; &alpha;&Omega;", "& あ … 👍 éÉ αΩ"},
      {"&amp;lt; &unknown; AT&T &#0; &#xD800; &#99999999;", "&lt; &unknown; AT&T \uFFFD \uFFFD \uFFFD"},
      {"&lt;b&gt;&nbsp;&copy 2024", "<b>\u00A0© 2024"},  // old pages leave out the semicolon of a few
      // Script, style and comments are no text.
      {"a<script>if (x < 1) document.write('<p>');</script>b", "ab"},
      {"<STYLE type=\"text/css\">p { color: red }</STYLE>c<!-- <p>hidden</p> -->d", "cd"},
      // Block elements start lines; inline ones do not; <br> always does.
      {"<h1>題</h1><p>一段落</p><p>二段落<br>二行目</p>", "題\r\n一段落\r\n二段落\r\n二行目"},
      {"<ul><li>一</li><li>二</li></ul>後", "一\r\n二\r\n後"},
      {"<table><tr><td>a</td><td>b</td></tr><tr><th>c</th><td>d</td></tr></table>", "a\tb\r\nc\td"},
      {"前<a\r\nhref=\"x>y\">リンク</a>後", "前リンク後"},  // a ">" inside a quoted value
      // Layout whitespace folds; a source break between Japanese characters is nothing.
      {"<p>  two\r\n   words  </p>", "two words"},
      {"<p>吾輩は\r\n猫である</p>", "吾輩は猫である"},
      {"<pre>a  b\r\n  c</pre>d", "a  b\r\n  c\r\nd"},
      {"a < b and c<3", "a < b and c<3"},  // a "<" that starts no tag
      {"x<b", "x"},                      // a tag left open at the end
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlToReadableText(c.html), c.text) << c.html;
}

// Each readable line knows the line of the page its text starts on.
TEST(HtmlToReadableText, LinesKnowWhereTheyStandInThePage) {
  std::vector<std::size_t> lines;
  const std::string page =
      "<html>\r\n<head><title>題</title>\r\n<style>\r\np {}\r\n</style></head>\r\n<body>\r\n<p>\r\n"
      "  一段落\r\n</p><p>二段落<br>\r\n続き</p>\r\n<pre>a\r\nb</pre>\r\n</body></html>\r\n";
  EXPECT_EQ(HtmlToReadableText(page, &lines), "題\r\n一段落\r\n二段落\r\n続き\r\na\r\nb");
  EXPECT_EQ(lines, (std::vector<std::size_t>{2, 8, 9, 10, 11, 12}));
}

// A page read with its own line ends (the search spares making them CR LF)
// gives the same lines whichever ends it has, a lone CR counting as the
// editor counts it; long runs cross the sixteen-byte steps of the scans.
TEST(HtmlToReadableText, AnyLineEndGivesTheSameLines) {
  const std::string run(40, 'x');
  // '|' stands for a line end of the page.
  const std::string page = "<p>|  一|段落 " + run + "</p>|<pre>a|b||c</pre>|<p>" + run + "&amp;" + run + "|</p>";
  const char* ends[][3] = {{"\r\n", "\r\n", "\r\n"}, {"\n", "\n", "\n"}, {"\r", "\r", "\r"}, {"\r\n", "\n", "\r"}};
  for (const auto& end : ends) {
    std::string source;
    int k = 0;
    for (char c : page) source += c == '|' ? std::string(end[k++ % 3]) : std::string(1, c);
    std::vector<std::size_t> lines;
    EXPECT_EQ(HtmlToReadableText(source, &lines), "一段落 " + run + "\r\na\r\nb\r\n\r\nc\r\n" + run + "&" + run)
        << source;
    // The empty line of <pre> stands on the page line after its break.
    EXPECT_EQ(lines, (std::vector<std::size_t>{2, 4, 5, 7, 7, 8})) << source;
  }
}

// Line ends that come from references have no page line of their own: at the
// end of the page they go, and the lines still know where they stand.
TEST(HtmlToReadableText, ReferencedLineEndsAtTheEndGo) {
  std::vector<std::size_t> lines;
  EXPECT_EQ(HtmlToReadableText("<p>a</p>\n&#13;&#10;&#13;&#10;&#13;&#10;", &lines), "a");
  EXPECT_EQ(lines, (std::vector<std::size_t>{1}));
}

// The look that lets a search pass a page by never passes one whose readable
// text holds the literal: literals cut from the readable text of pages built
// from the pieces that split, fold or stand for text (tags, blanks, line ends,
// references), and pages told apart from ones that cannot hold them.
TEST(ReadableTextMayHold, NeverMissesWhatTheReaderGives) {
  const char* pieces[] = {"レイ", "ヤー", "レイヤー", "ab", "c", "の", "<b>", "</b>", "<p>", "<br>", "<pre>", "</pre>",
                          "<!--x-->", "<script>レイヤー</script>", " ", "\n", "\r\n", "\r", "\t", "&amp;", "&lt;",
                          "&quot;", "&apos;", "&gt;", "&copy;", "&alpha;", "&hellip;", "&nbsp;", "&#12524;",
                          "&#x30A4;", "&#97;", "&", "<", "a < b", "é", "𠀋", "<td>", "&#10;"};
  std::mt19937 random(27);
  int held = 0, passed = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string page;
    for (int k = static_cast<int>(random() % 24); k > 0; --k) page += pieces[random() % std::size(pieces)];
    const std::string text = HtmlToReadableText(page);
    // Every literal of three bytes or more that the text holds, cut at characters.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(text.size());
    for (std::size_t a = 0; a < starts.size(); ++a) {
      for (std::size_t b = a + 1; b < starts.size() && b <= a + 4; ++b) {
        const std::string literal = text.substr(starts[a], starts[b] - starts[a]);
        if (literal.size() < 3) continue;
        ++held;
        ASSERT_TRUE(ReadableTextMayHold(page, literal)) << "page: " << page << "\nliteral: " << literal;
      }
    }
    for (std::string_view literal : {"レイヤー", "abc", "zzz", "©ab"}) {
      if (text.find(literal) == std::string::npos && !ReadableTextMayHold(page, literal)) ++passed;
    }
  }
  EXPECT_GT(held, 10000);
  EXPECT_GT(passed, 1000);  // the look does pass pages by
  EXPECT_FALSE(ReadableTextMayHold("<p>レイ。ヤー &amp; レイ。</p>", "レイヤ"));
  EXPECT_TRUE(ReadableTextMayHold("<p>レイ<b>ヤー</b></p>", "レイヤ"));
  EXPECT_TRUE(ReadableTextMayHold("<p>&#x30EC;イヤー</p>", "レイヤ"));
}

TEST(ReadWordDocument, LibreOfficeFilesAreReadThroughThePieceTable) {
  std::vector<std::string> lines;
  const TWordReader r = ReadWordDocument(Data("sample.doc"), [&](std::string_view l) {
    lines.emplace_back(l);
    return true;
  });
  EXPECT_EQ(r, TWordReader::PieceTable);
  EXPECT_EQ(lines, (std::vector<std::string>{"吾輩は猫である。名前はまだ無い。", "どこで生れたかとんと見当がつかぬ。",
                                             "English words & symbols <b> in a mixed line.",
                                             "第三段落：半角ｶﾀｶﾅと全角カタカナ、記号①②③。", "𠮷野家の最後の段落"}));
  // The link of page.doc is a field: its code is dropped, its text kept.
  const auto page = Lines([](const TExtractSink& s) { ReadWordDocument(Data("page.doc"), s); });
  ASSERT_EQ(page.size(), 4u);
  EXPECT_EQ(page[1], "どこで生れたかとんと見当がつかぬ。");
  // The sink can stop the reading.
  int handed = 0;
  // Answers true for the first line and false for the second, so exactly two of the file's five
  // lines are handed over.
  ReadWordDocument(Data("sample.doc"), [&](std::string_view) { return ++handed < 2; });
  EXPECT_EQ(handed, 2);
}

TEST(ReadWordDocument, APieceTableCannotYieldMoreTextThanTheDocumentHolds) {
  using testing_support::WordPieceDocument;
  // An honest piece table: the text once.
  const std::string once = WordPieceDocument("first line\rsecond\r", 1);
  const auto lines = Lines([&](const TExtractSink& s) { EXPECT_EQ(ReadWordDocument(TMemoryBytes(once), s), TWordReader::PieceTable); });
  EXPECT_EQ(lines, (std::vector<std::string>{"first line", "second"}));
  // Twenty thousand pieces over the same 2,000 bytes would be 40 million
  // characters from a file of a few hundred kilobytes; no document holds
  // more characters than its text stream has bytes.
  std::string text;
  while (text.size() < 2000) text += "the same line again\r";
  const std::string bomb = WordPieceDocument(text, 20000);
  std::size_t total = 0;
  EXPECT_EQ(ReadWordDocument(TMemoryBytes(bomb), [&](std::string_view l) {
              total += l.size() + 1;
              return true;
            }),
            TWordReader::PieceTable);
  EXPECT_GT(total, text.size() / 2);
  EXPECT_LE(total, bomb.size());
}

// A compound-document file as the fixed-offset readers see it: the header
// count at 588 and the text from 1536.
std::string HeaderGuidedFile(std::uint32_t count, const std::string& text) {
  // The zero fill ends at 1536, so the appended text starts exactly there and the fields not set
  // below read as zero.
  std::string f(1536, '\0');
  f.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  f.replace(588, 4, std::string(reinterpret_cast<const char*>(&count), 4));
  return f + text;
}

TEST(ReadWordDocument, HeaderGuidedReaderDecodesWholeLines) {
  // UTF-16: 𠮷 (a surrogate pair) straddles the second 512-byte block.
  std::u16string u(511, u'あ');
  u += u"𠮷い\r二行目\r最後は渡さない";
  // The 511 units before 𠮷 take 1022 bytes, so its first half fills bytes 1022 and 1023 of the
  // text and its second half starts the next block at 1024.
  const std::string file = HeaderGuidedFile(static_cast<std::uint32_t>(u.size()), Utf16(u));
  const TMemoryBytes bytes(file);
  const auto lines = Lines([&](const TExtractSink& s) { EXPECT_EQ(ReadWordDocument(bytes, s), TWordReader::HeaderGuided); });
  // Three pieces of text but two lines: the last piece has no CR after it and is not handed over.
  ASSERT_EQ(lines.size(), 2u);
  std::string first;
  for (int i = 0; i < 511; ++i) first += "あ";
  EXPECT_EQ(lines[0], first + "𠮷い");
  EXPECT_EQ(lines[1], "二行目");

  // Single bytes (Shift_JIS): a two-byte character across the block boundary stays whole.
  std::string sjis(511, 'a');
  sjis += Utf8ToSjis("漢字\r次\r");
  // The text has 519 bytes, so the count is 519 / 2 + 1 = 260; taken as two-byte units that is 520
  // bytes, enough to cover the odd last byte. 漢 occupies bytes 511 and 512, one on each side of
  // the first block boundary.
  const std::string narrow = HeaderGuidedFile(static_cast<std::uint32_t>(sjis.size() / 2 + 1), sjis);
  const auto n = Lines([&](const TExtractSink& s) { ReadWordDocument(TMemoryBytes(narrow), s); });
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0], std::string(511, 'a') + "漢字");
  EXPECT_EQ(n[1], "次");
}

TEST(ReadWordDocument, LengthFieldsAreNotTrusted) {
  // A count of four thousand million on a tiny file: read to the file's end, no more.
  std::u16string u = u"本文\r";
  const std::string file = HeaderGuidedFile(0xFFFFFFFFu, Utf16(u));
  EXPECT_EQ(Lines([&](const TExtractSink& s) { ReadWordDocument(TMemoryBytes(file), s); }),
            std::vector<std::string>{"本文"});
  // Files shorter than the fixed offsets give nothing, and no failure.
  for (std::size_t size : {0u, 6u, 600u, 1300u, 1600u}) {
    // The whole file is 1536 + 6 = 1542 bytes, so the size 1600 is clamped to it. The other sizes
    // end within the signature, just after the count at 588, or before the text.
    const std::string cut = file.substr(0, std::min(size, file.size()));
    EXPECT_NO_THROW(Lines([&](const TExtractSink& s) { ReadWordDocument(TMemoryBytes(cut), s); })) << size;
  }
}

TEST(ReadWordDocument, OldFormatReaderSwapsBytePairs) {
  std::string file(1280, '\0');
  // No compound signature here: the rest of the first 1280 bytes is zero, and this byte goes with
  // the old format reader being chosen.
  file[516] = static_cast<char>(0x69);
  // As stored: the bytes of a two-byte character stand in reverse order.
  std::string block = "AB" + Bytes({0xA0, 0x82}) + "\rC\r";
  // Fills the block with zeros after the last CR; the expected lines show that this padding yields
  // no line.
  block.resize(513, '\0');
  file += block;
  const auto lines = Lines([&](const TExtractSink& s) { EXPECT_EQ(ReadWordDocument(TMemoryBytes(file), s), TWordReader::OldFormat); });
  EXPECT_EQ(lines, (std::vector<std::string>{"ABあ", "C"}));
}

std::vector<std::string> RtfLines(const std::string& rtf) {
  return Lines([&](const TExtractSink& s) { ReadRtf(rtf, s); });
}

TEST(ReadRtf, ParagraphsAsLinesInTheirCodePages) {
  const struct {
    const char* name;
    std::string rtf;
    std::vector<std::string> lines;
  } cases[] = {
      {"ansicpg932 bytes", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'82\\'a2\\par \\'83\\'4a}", {"あい", "カ"}},
      {"font charset 128",
       "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset128 MS Mincho;}}"
       "\\f0 caf\\'e9 {\\f1 \\'93\\'fa\\'96\\'7b}\\par}",
       {"café 日本"}},
      // \fcharset0 is Western whatever the document's code page (Word writes
      // it for Latin fonts of a Japanese document).
      {"font charset 0 under 932",
       "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 MS Mincho;}"
       "{\\f1\\froman\\fcharset0 Times;}{\\f2\\fnil\\fcharset1 Default;}}"
       "\\'93\\'fa {\\f1 caf\\'e9} {\\f2 \\'96\\'7b}\\par}",
       {"日 café 本"}},
      {"unicode with fallbacks",
       "{\\rtf1\\uc2\\u26085\\'93\\'fa\\u-30050 ??{\\uc0\\u55362\\u57271}x\\par}",
       {"日語𠮷x"}},
      {"destinations skipped",
       "{\\rtf1{\\info{\\title T}}{\\colortbl;\\red0;}{\\stylesheet{\\s0 Normal;}}{\\*\\generator gen;}"
       "{\\*\\unknown hidden}body{\\pict\\pngblip 89504e47}\\par}",
       {"body"}},
      {"fields keep their result",
       "{\\rtf1{\\field{\\*\\fldinst INCLUDETEXT \"/etc/passwd\"}{\\fldrslt result}}\\par}",
       {"result"}},
      {"objects show only their result",
       "{\\rtf1{\\object\\objlink{\\*\\objclass Excel}{\\*\\objdata 0102}{\\result table}}\\par}",
       {"table"}},
      {"tabs, lines, escapes", "{\\rtf1 a\\tab b\\line c\\{d\\}\\\\e\\par}", {"a\tb", "c{d}\\e"}},
      {"binary data skipped", "{\\rtf1 a\\bin4 }{\\\\b\\par}", {"ab"}},
      {"last paragraph without par", "{\\rtf1 one\\par two}", {"one", "two"}},
  };
  for (const auto& c : cases) EXPECT_EQ(RtfLines(c.rtf), c.lines) << c.name;
}

TEST(ReadRtf, HostileInputStaysBounded) {
  // Far deeper than the limit: the deep part is skipped, the rest still read.
  std::string deep = "{\\rtf1 a";
  // The closing braces must still be counted while the deep part is skipped, or "b" would be taken
  // as part of it.
  deep += std::string(100000, '{') + "x" + std::string(100000, '}') + "b\\par}";
  EXPECT_EQ(RtfLines(deep), std::vector<std::string>{"ab"});
  // A length past the end of the input skips all that is left but keeps the text before it; the
  // negative length in the next case skips nothing.
  EXPECT_EQ(RtfLines("{\\rtf1 a\\bin999999999999 b}"), std::vector<std::string>{"a"});
  EXPECT_EQ(RtfLines("{\\rtf1 a\\bin-5 b}"), std::vector<std::string>{"ab"});
  // The fallback count is held to 16: the letters b to q are dropped after あ, and "rstu" remains.
  EXPECT_EQ(RtfLines("{\\rtf1 a\\uc99999999999\\u12354 bcdefghijklmnopqrstu}"), std::vector<std::string>{"aあrstu"});
  // Input that ends in the middle of a hex escape yields no line at all, not even an empty one.
  EXPECT_EQ(RtfLines("{\\rtf1 \\'8"), std::vector<std::string>{});
}

TEST(ReadRtf, LibreOfficeFile) {
  const auto lines = RtfLines(ReadWholeFile(Data("page.rtf")));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "どこで生れたかとんと見当がつかぬ。");
  EXPECT_EQ(lines[3], "第三段落：半角ｶﾀｶﾅ、記号①②③。𠮷野家");
}

TEST_F(ExtractFiles, ImportsGiveTheTextToAppend) {
  std::string text;
  TUserMessage message;
  ASSERT_TRUE(ImportHtmlFile(Data("page.html"), text, message, false));
  EXPECT_EQ(text,
            "猫の本\r\n\r\n吾輩は猫である。名前はまだ無い。\r\nどこで生れたかとんと見当がつかぬ。\r\n"
            "<b> と ab と & と (C) 2024\r\n第三段落：半角ｶﾀｶﾅ、記号①②③。𠮷野家\r\n\r\n");
  ASSERT_TRUE(ImportHtmlFile(Data("page.html"), text, message));
  EXPECT_EQ(text,
            "猫の本\r\n吾輩は猫である。名前はまだ無い。\r\nどこで生れたかとんと見当がつかぬ。\r\n"
            "<b> と a\u00A0b と & と © 2024\r\n第三段落：半角ｶﾀｶﾅ、記号①②③。𠮷野家");
  ASSERT_TRUE(ImportWordFile(Data("page.doc"), text, message));
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "吾輩は猫である。名前はまだ無い。");
  ASSERT_TRUE(ImportWordFile(Data("page.rtf"), text, message));
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "吾輩は猫である。名前はまだ無い。");
  // Not rich text: read as text in whatever code it is in.
  ASSERT_TRUE(ImportRtfFile(Write("plain.rtf", Utf8ToSjis("ただの文章\r\n二行目")), text, message));
  EXPECT_EQ(text, "ただの文章\r\n二行目");
  EXPECT_FALSE(ImportHtmlFile(Write("bin.htm", Bytes({'M', 'Z', 0, 0, 0, 0, 1, 2})), text, message));
  EXPECT_EQ(message.kind, TMessageKind::Warning);
  EXPECT_FALSE(ImportWordFile((dir_ / "none.doc").string(), text, message));
  EXPECT_NE(message.text.find("を開くことはできませんでした。"), std::string::npos);
}

}  // namespace
}  // namespace lumora
