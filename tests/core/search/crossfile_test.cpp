#include "core/search/crossfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <tuple>

#include "child_process.h"
#include "core/document/codec.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Compiles the expression anew for each call and returns only the lines made by this call.
std::vector<std::string> Format(const std::string& expr, std::string_view prefix, std::string_view line,
                                const TCrossFileOptions& o) {
  TAWKStr re;
  EXPECT_TRUE(re.SetExpression(expr));
  std::vector<std::string> out;
  FormatHitLines(re, prefix, line, o, out);
  return out;
}

// Column (code page 932 width) where the left bracket starts, 1-based.
std::size_t BracketColumn(const std::string& line, const std::string& left = "≪") {
  // The width is counted in columns, not bytes, so Japanese characters count as two and the result
  // is the place seen on screen.
  return Cp932Width(std::string_view(line).substr(0, line.find(left))) + 1;
}

TEST(CrossFileFormat, KwicPutsEveryHitAtTheSameColumn) {
  const TCrossFileOptions o;  // width 30, ≪ ≫
  const std::string prefix = HitPrefix("a.txt", 1);
  ASSERT_EQ(prefix, "a.txt(1):");
  const auto out = Format("猫", prefix, "吾輩は猫である。隣の猫も", o);
  ASSERT_EQ(out.size(), 2u);
  // Context 21 made even: one space of indent, then 20 columns.
  EXPECT_EQ(out[0], "a.txt(1):" + std::string(15, ' ') + "吾輩は≪猫≫である。隣の猫も");
  // The second hit's context comes only from between the hits.
  EXPECT_EQ(out[1], "a.txt(1):" + std::string(9, ' ') + "である。隣の≪猫≫も");
  for (const auto& l : out) EXPECT_EQ(BracketColumn(l), 31u);

  // A long left text: whole characters only; a two-column character that would
  // stand half in the context leaves a space instead.
  const auto cut = Format("X", prefix, "あいうえおかきくけこさしすせそaX", o);
  ASSERT_EQ(cut.size(), 1u);
  // Twenty columns hold the "a" and nine whole characters, 19 in all. か would stand half inside,
  // so a space takes its place next to the space of indent.
  EXPECT_EQ(cut[0], "a.txt(1):  きくけこさしすせそa≪X≫");
  EXPECT_EQ(BracketColumn(cut[0]), 31u);
  const auto ascii = Format("X", prefix, "0123456789012345678901234567X", o);
  EXPECT_EQ(ascii[0], "a.txt(1): 89012345678901234567≪X≫");
}

TEST(CrossFileFormat, LongPrefixesGrepLinesAndBrackets) {
  TCrossFileOptions o;
  const std::string longName = HitPrefix("a-very-long-file-name-for-kwic.txt", 12);
  EXPECT_TRUE(Format("猫", longName, "猫", o).empty()) << "no KWIC lines when the prefix fills the width";
  // This form gives one line for all hits of a line of text and needs no room for context, so a
  // long prefix does not matter.
  o.form = TGrepForm::Grep;
  EXPECT_EQ(Format("猫", longName, "猫と猫", o), std::vector<std::string>{longName + "≪猫≫と≪猫≫"});
  // Bracket strings are copied as they are: no "&" or backslash is read in them.
  o.left = "\\&[";
  o.right = "]&";
  EXPECT_EQ(Format("a+", "f(1):", "baab", o), std::vector<std::string>{"f(1):b\\&[aa]&b"});
  o.form = TGrepForm::Kwic;
  o.width = 12;
  // Width 12 less the 5 columns of the prefix leaves 7. The "b" takes one of them, so six spaces
  // stand before it.
  EXPECT_EQ(Format("a+", "f(1):", "baab", o), std::vector<std::string>{"f(1):      b\\&[aa]&b"});
  // Empty matches are no hits.
  EXPECT_TRUE(Format("x*", "f(1):", "abc", o).empty());
}

TEST(CrossFileFormat, CutToColumnsNeverSplitsACharacter) {
  EXPECT_EQ(CutToColumns("abあい", 3), "ab");
  EXPECT_EQ(CutToColumns("abあい", 4), "abあ");
  EXPECT_EQ(CutToColumns("ab", 10), "ab");
  TCrossFileOptions o;
  // Prefix, spaces and 吾輩は take 30 columns and the bracketed 猫 takes 6, which makes 36. The next
  // character needs two columns, so the line ends one short of 37.
  o.columns = 37;
  const auto out = Format("猫", "a.txt(1):", "吾輩は猫である。", o);
  EXPECT_EQ(out[0], "a.txt(1):" + std::string(15, ' ') + "吾輩は≪猫≫");
}

TEST(FileMasks, MatchOnCharactersWithTheStarQuirks) {
  // The parts before the first star and after the last one may share characters: "ab*b.x" fits
  // "ab.x" with a single "b". Text between two stars is not required, so "a*x*b.c" fits a name
  // without an "x". A mask without an extension does not fit a name that has one, and "?" takes
  // one character, be it a kanji or a raw byte.
  const struct {
    const char* mask;
    const char* name;
    bool fits;
  } cases[] = {
      {"*.htm", "index.html", false}, {"*.html", "index.html", true}, {"*.TXT", "read.txt", true},
      {"*.txt", ".profile", false},   {"*", ".profile", false},       {"*", "noext", true},
      {"*.*", "noext", true},         {"*.txt", "noext", false},      {"a*", "abc.txt", false},
      {"?.txt", "日.txt", true},      {"??.txt", "日.txt", false},     {"?.txt", "\xff.txt", true},
      {"ab*b", "ab.x", false},        {"ab*b.x", "ab.x", true},        {"a*x*b.c", "ayb.c", true},
      {"*abc", "bc", false},          {"*.tar.gz", "a.tar.gz", true},  {".txt", "a.txt", false},
      {"ｶﾀ*.txt", "ｶﾀｶﾅ.TXT", true},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskFits(c.mask, c.name), c.fits) << c.mask << " " << c.name;
  EXPECT_EQ(SplitMaskList(kDefaultFileMasks),
            (std::vector<std::string>{"*.doc", "*.txt", "*.rtf", "*.htm", "*.html", "*.wri"}));
  // Blanks and semicolons separate masks; quotes keep a blank inside one.
  EXPECT_EQ(SplitMaskList("*.a *.b;\"my *.c\""), (std::vector<std::string>{"*.a", "*.b", "my *.c"}));
}

class SearchTree : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("lumora-tree-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void Put(const std::string& rel, const std::string& bytes) {
    const fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::vector<std::string> Walk(TFindFile& f) {
    std::vector<std::string> names;
    f.FolderName = root_.string();
    f.OnFind = [&](const TFoundFile& x) {
      EXPECT_EQ(x.Path.back(), '/');
      names.push_back(x.FullPath().substr(root_.string().size() + 1));
      return true;
    };
    f.Execute();
    return names;
  }
  // Each output line of a Grep search of the tree, with the file and line it
  // comes from, on the given number of threads; every one of files read.
  using TSourced = std::vector<std::tuple<std::string, std::string, std::size_t>>;
  TSourced GrepTree(const std::string& pattern, unsigned threads, std::size_t files) {
    TCrossFileOptions o;
    o.pattern = pattern;
    o.path = root_.string();
    o.form = TGrepForm::Grep;
    o.threads = threads;
    TSourced lines;
    const auto r = RunCrossFileSearch(
        o, TSourcedOutputSink([&](const TSourcedLine& l) { lines.emplace_back(l.text, l.path, l.lineNumber); }));
    EXPECT_EQ(r.files, files) << threads;
    return lines;
  }
  fs::path root_;
};

TEST_F(SearchTree, WalkOrderLinksLoopsAndSpecialFiles) {
  for (const char* f : {"b.txt", "a.txt", "sub/z.txt", "sub/c.txt", "A.txt", ".svn/x.txt", "c.doc", "d.bin"}) Put(f, "x");
  fs::create_directory_symlink(root_ / "sub", root_ / "link-to-sub");
  fs::create_directory_symlink(root_, root_ / "sub" / "loop");
  fs::create_symlink(root_ / "a.txt", root_ / "sub" / "e.txt");
  fs::create_symlink(root_ / "missing", root_ / "dangling.txt");
  ASSERT_EQ(::mkfifo((root_ / "fifo.txt").c_str(), 0600), 0);
  TFindFile f;
  f.FileMask = SplitMaskList(kDefaultFileMasks);
  // Files come before the files of subfolders, in byte order, so "A.txt" is ahead of "a.txt". The
  // link to a file is followed, but links to folders are not, so the loop ends and nothing appears
  // twice. The hidden folder, the dangling link and the FIFO are left out.
  EXPECT_EQ(Walk(f), (std::vector<std::string>{"A.txt", "a.txt", "b.txt", "c.doc", "sub/c.txt", "sub/e.txt", "sub/z.txt"}));
  f.IsFindSub = false;
  f.FileMask.clear();  // no masks: every file
  EXPECT_EQ(Walk(f), (std::vector<std::string>{"A.txt", "a.txt", "b.txt", "c.doc", "d.bin"}));
  TFindFile none;
  // Without a folder name there is nothing to walk, and the result is -1.
  EXPECT_EQ(none.Execute(), -1);
  none.FolderName = (root_ / "nowhere").string();
  none.Execute();
  // A folder that does not exist is reported in the list of unreadable ones.
  ASSERT_EQ(none.Unreadable().size(), 1u);
}

TEST_F(SearchTree, TimeFiltersAndStop) {
  Put("old.txt", "x");
  Put("new.txt", "x");
  // Access and modification time, each as seconds and nanoseconds. The file is dated before the
  // limit set below, while new.txt keeps the present time.
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (root_ / "old.txt").c_str(), old, 0), 0);
  TFindFile f;
  f.CheckTimeIs = TTimeFunc::tmOlder;
  // Seconds times 1000000000: the limit is in nanoseconds.
  f.CheckedTime = 1500000000LL * 1000000000LL;
  EXPECT_EQ(Walk(f), std::vector<std::string>{"old.txt"});
  f.CheckTimeIs = TTimeFunc::tmNewer;
  EXPECT_EQ(Walk(f), std::vector<std::string>{"new.txt"});
  // The flag is already up when the walk begins, so not even the first file may be reported.
  std::atomic<bool> stop{true};
  TFindFile stopped;
  stopped.Stop = &stop;
  EXPECT_TRUE(Walk(stopped).empty());
  EXPECT_TRUE(stopped.Cancelled());
}

TEST_F(SearchTree, EveryThreadCountGivesTheOneThreadOutput) {
  // Real prose in every code, line end and size, in nested folders, so that
  // files finish out of walk order on many threads.
  std::ifstream in(std::string(LUMORA_TEST_DATA) + "/prose-ja.txt", std::ios::binary);
  const std::string prose((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(prose.empty());
  const TCodeKind codes[] = {TCodeKind::Sjis, TCodeKind::Euc, TCodeKind::Utf, TCodeKind::Jis83, TCodeKind::Unicode};
  std::mt19937 rng(27);
  for (int f = 0; f < 240; ++f) {
    std::string text;
    const int copies = f % 17 == 0 ? 400 : 1 + static_cast<int>(rng() % 6);
    for (int k = 0; k < copies; ++k) text += prose;
    if (f % 2) {  // CR LF line ends in every other file
      std::string crlf;
      for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
      text = crlf;
    }
    const TCodeKind code = codes[f % 5];
    std::string bytes = EncodeText(text, code, TJisEscapes{}, TRawBytes::Keep, nullptr);
    if (code == TCodeKind::Unicode) bytes = "\xFF\xFE" + bytes;
    Put("d" + std::to_string(f % 7) + "/e" + std::to_string(f % 3) + "/f" + std::to_string(f) + ".txt", bytes);
  }
  const auto run = [&](unsigned threads) { return GrepTree("[0-9０-９]+|の[^、。]+る", threads, 240); };
  const auto one = run(1);
  ASSERT_GT(one.size(), 1000u);
  for (unsigned threads : {0u, 2u, 16u, 64u}) EXPECT_EQ(run(threads), one) << threads;
}

// More files than are read ahead of the one whose output is due, pages among
// them (line ends of every kind, hits split by tags and references) and now
// and then a big one that holds the front, so that the read-ahead fills, waits
// and wakes its workers again.
TEST_F(SearchTree, MoreFilesThanAreReadAheadKeepTheOneThreadOutput) {
  const TCodeKind codes[] = {TCodeKind::Sjis, TCodeKind::Euc, TCodeKind::Utf};
  const char* ends[] = {"\r\n", "\n", "\r"};
  for (int f = 0; f < 2600; ++f) {
    const std::string end = ends[f % 3];
    std::string text;
    const int lines = f % 400 < 2 ? 20000 : 1 + f % 5;
    for (int k = 0; k < lines; ++k) {
      text += (f % 2 ? "<p>" : "") + std::to_string(k) + "の猫" + (k % 3 ? "である" : "であ<b>る</b>") + end;
      if (f % 2 && k % 4 == 0) text += "&#x732B;で" + end + "ある&#13;&#10;" + end;
    }
    const std::string bytes = EncodeText(text, codes[f % 3], TJisEscapes{}, TRawBytes::Keep, nullptr);
    Put("d" + std::to_string(f / 100) + "/f" + std::to_string(f) + (f % 2 ? ".html" : ".txt"), bytes);
  }
  const auto run = [&](unsigned threads) { return GrepTree("猫である", threads, 2600); };
  const auto one = run(1);
  ASSERT_GT(one.size(), 10000u);
  for (unsigned threads : {0u, 3u, 64u}) EXPECT_EQ(run(threads), one) << threads;
}

TEST_F(SearchTree, SearchesEveryCodeAndKindInWalkOrder) {
  Put("1-sjis.txt", Utf8ToSjis("一行目\r\n猫がいる\r\n"));
  Put("2-euc.txt", "\xC7\xAD\xA4\xAC\xA4\xA4\xA4\xEB\n\xB8\xA4\n");  // 猫がいる / 犬
  const std::u16string u = u"\uFEFF  空白と猫  \r\n二\r\n";
  Put("3-utf16.txt", std::string(reinterpret_cast<const char*>(u.data()), u.size() * 2));
  Put("4-page.htm", "<p>猫</p>\n");
  Put("5-mixed.txt", "Catalogue\n");
  Put("sub/6-page.doc", [] {
    std::ifstream in(std::string(LUMORA_TEST_DATA) + "/extract/page.doc", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }());
  Put("sub/7-page.rtf", "{\\rtf1\\ansi\\ansicpg932 \\'94\\'4c\\par}");
  Put("sub/8-\xff.txt", "猫がいる。\n");
  TCrossFileOptions o;
  o.pattern = "猫";
  o.path = root_.string();
  o.form = TGrepForm::Grep;
  const std::vector<std::string> expected = {
      "1-sjis.txt(2):≪猫≫がいる", "2-euc.txt(1):≪猫≫がいる",       "3-utf16.txt(1):空白と≪猫≫",
      "4-page.htm(1):≪猫≫", "sub/6-page.doc(1):吾輩は≪猫≫である。名前はまだ無い。",
      "sub/7-page.rtf(1):≪猫≫", "sub/8-\xF4\x8F\xB7\xBF.txt(1):≪猫≫がいる。"};
  for (unsigned threads : {1u, 2u, 3u}) {
    o.threads = threads;
    std::vector<std::string> lines;
    const auto r = RunCrossFileSearch(o, [&](std::string_view l) { lines.emplace_back(l); });
    EXPECT_EQ(lines, expected) << threads;
    EXPECT_EQ(r.files, 8u);
    EXPECT_TRUE(r.unreadable.empty());
    // The classic reading searches the page's own text, tags included.
    o.htmlReadable = false;
    lines.clear();
    RunCrossFileSearch(o, [&](std::string_view l) { lines.emplace_back(l); });
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], "4-page.htm(1):<p>≪猫≫</p>");
    o.htmlReadable = true;
    EXPECT_FALSE(r.stopped);
  }
  // A single file is searched alone, mask or not.
  o.path = (root_ / "5-mixed.txt").string();
  o.pattern = "^Cat";
  std::vector<std::string> one;
  RunCrossFileSearch(o, [&](std::string_view l) { one.emplace_back(l); });
  EXPECT_EQ(one, std::vector<std::string>{"5-mixed.txt(1):≪Cat≫alogue"});
}

TEST_F(SearchTree, EachOutputLineNamesItsFileAndLine) {
  // Two files of one name: the path tells them apart; two hits in one line
  // give two KWIC lines of the same line number, in any stretch of the file.
  Put("a/x.txt", "no\ncat cat\n");
  Put("b/x.txt", std::string(100000, '\n') + "a cat\n");
  TCrossFileOptions o;
  o.pattern = "cat";
  o.path = root_.string();
  std::vector<std::tuple<std::string, std::string, std::size_t>> got;
  RunCrossFileSearch(o, TSourcedOutputSink([&](const TSourcedLine& l) {
                       got.emplace_back(std::string(l.text), l.path, l.lineNumber);
                     }));
  const std::string a = (root_ / "a/x.txt").string(), b = (root_ / "b/x.txt").string();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(std::get<1>(got[0]), a);
  EXPECT_EQ(std::get<2>(got[0]), 2u);
  EXPECT_EQ(std::get<2>(got[1]), 2u);
  EXPECT_EQ(std::get<0>(got[0]).substr(0, 11), "a/x.txt(2):");
  EXPECT_EQ(std::get<0>(got[2]).substr(0, 15), "b/x.txt(100001)");
  EXPECT_EQ(std::get<1>(got[2]), b);
  EXPECT_EQ(std::get<2>(got[2]), 100001u);
  EXPECT_EQ(FileNameText("8-\xff.txt"), "8-\xF4\x8F\xB7\xBF.txt");
  EXPECT_EQ(ShownFileName("/data/", "/data/sub/x.txt"), "sub/x.txt");
  EXPECT_EQ(ShownFileName("/data", "/data/x.txt"), "x.txt");
  EXPECT_EQ(ShownFileName("/data/x.txt", "/data/x.txt"), "x.txt");  // a single file
  EXPECT_EQ(ShownFileName("/dat", "/data/x.txt"), "x.txt");
  EXPECT_EQ(ShownFileName("/", "/etc/x.txt"), "etc/x.txt");
}

TEST_F(SearchTree, WholeFileSearchGivesTheLinesOfALineByLineSearch) {
  // Lines of a small alphabet, so that candidates of the required text often fail the expression.
  std::mt19937 rng(77);
  // A line may hold あい with no digit before it: the required text is there, but "[0-9]+あい" does
  // not match, and the search must not report it.
  const char* alphabet[] = {"あ", "い", "ab", "c", "1", " "};
  std::vector<std::string> lines(400);
  std::string file;
  for (auto& l : lines) {
    const int n = static_cast<int>(rng() % 12);
    for (int k = 0; k < n; ++k) l += alphabet[rng() % 6];
    file += l + "\n";
  }
  Put("f.txt", file);
  // The choices include anchors, several branches with a literal each, and "a*", which has no
  // required literal and can match the empty text.
  for (const char* expr : {"あい", "[0-9]+あい", "ab+c", "^あ", "い$", "c|1あ", "(ab)+ c", "a*", "あい|1ab|いあ"}) {
    for (TGrepForm form : {TGrepForm::Kwic, TGrepForm::Grep}) {
      TCrossFileOptions o;
      o.pattern = expr;
      o.form = form;
      o.path = (root_ / "f.txt").string();
      std::vector<std::string> got, expected;
      RunCrossFileSearch(o, [&](std::string_view l) { got.emplace_back(l); });
      TAWKStr re;
      ASSERT_TRUE(re.SetExpression(expr));
      // The expected output formats each line alone, with the number counted from 1, so the whole
      // file search must find the same line borders.
      for (std::size_t k = 0; k < lines.size(); ++k) FormatHitLines(re, HitPrefix("f.txt", k + 1), lines[k], o, expected);
      EXPECT_EQ(got, expected) << expr;
    }
  }
}

TEST_F(SearchTree, RunningOutOfMemoryOnAWorkerSkipsTheFileNotTheProgram) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
  // One line of 400 KB with a hit every two bytes: every KWIC line of it
  // holds the rest of the line, far more than the 256 MB the child may have.
  std::string line;
  while (line.size() < 400000) line += "ab";
  Put("a-big.txt", line + "\n");
  Put("b-small.txt", "one ab here\n");
  const int rc = testing_support::RunInChild([&] {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (256u << 20);
    const rlimit limit{room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return 3;
    TCrossFileOptions o;
    o.pattern = "ab";
    o.path = root_.string();
    o.masks = {"*.txt"};
    o.threads = 2;
    std::size_t small = 0;
    const TCrossFileResult r = RunCrossFileSearch(o, TOutputSink([&](std::string_view out) {
                                                    small += out.find("b-small.txt(1)") == 0;
                                                  }));
    // The big file was searched after all, or told as one that could not be
    // read for lack of memory; either way the next file was searched.
    for (const TUnreadable& u : r.unreadable) {
      if (u.error != ENOMEM) return 4;
    }
    return small == 1 ? 0 : 5;
  }, 60);
  EXPECT_EQ(rc, 0);
}

TEST_F(SearchTree, FindsAWordInUtf8FilesExactlyWhereGrepDoes) {
  // UTF-8 as Linux keeps it: no mark, Japanese after a long English head, a
  // file of a few characters, accented names only, CR line ends, CR LF.
  Put("long-head.txt", std::string(5000, 'x') + "\n.SH 名前\n");
  Put("short.txt", "名前");
  Put("one-word-line.txt", "fox 名前\n");
  Put("accents.txt", "Jörg Müller\nZoë\n");
  Put("accents-and-word.txt", "Copyright © Jörg\n名前: Zoë\n");
  Put("cr-only.txt", "一行目\r二行目は名前\r三行目");
  Put("crlf.txt", "ページ\r\n名前の欄\r\n");
  Put("sub/deep.txt", "ここにも名前がある\n");
  Put("sub/other.txt", "名札\n前\n");  // the two characters, never together
  Put("bom.txt", "\xEF\xBB\xBF名前\n");
  TCrossFileOptions o;
  o.pattern = "名前";
  o.path = root_.string();
  o.masks = {"*.txt"};
  std::set<std::string> found;
  RunCrossFileSearch(o, TSourcedOutputSink([&](const TSourcedLine& l) {
                       found.insert(l.path.substr(root_.string().size() + 1));
                     }));
  // grep reads bytes: on UTF-8 files its answer is the right one.
  std::set<std::string> grep;
  FILE* p = ::popen(("grep -rl --include='*.txt' '名前' '" + root_.string() + "'").c_str(), "r");
  ASSERT_TRUE(p);
  char line[4096];
  while (std::fgets(line, sizeof line, p)) {
    std::string name(line);
    name.pop_back();
    grep.insert(name.substr(root_.string().size() + 1));
  }
  ::pclose(p);
  EXPECT_EQ(grep.size(), 8u);
  EXPECT_EQ(found, grep);
}

TEST_F(SearchTree, StopInvalidExpressionsAndEmptyFields) {
  for (int i = 0; i < 300; ++i) Put("f" + std::to_string(1000 + i) + ".txt", "hit\n");
  TCrossFileOptions o;
  o.pattern = "hit";
  o.path = root_.string();
  std::atomic<bool> stop{false};
  std::size_t seen = 0;
  // The sink raises the flag at the first output line, while most of the 300 files are still
  // waiting.
  const auto r = RunCrossFileSearch(o, [&](std::string_view) { if (++seen == 1) stop = true; }, {}, &stop);
  EXPECT_TRUE(r.stopped);
  EXPECT_LT(r.files, 100u) << "files after the stop are not read";
  EXPECT_NE(r.EndMessage().find("ファイル一括検索終了。[検索時間："), std::string::npos);

  o.pattern = "(hit";
  // The expression is checked before any line is produced, so a call of this sink is a failure.
  const auto bad = RunCrossFileSearch(o, [](std::string_view) { FAIL(); });
  EXPECT_FALSE(bad.ok);
  EXPECT_FALSE(bad.error.empty());
  o.pattern.clear();
  // An empty pattern is a case of its own: the search does not start at all.
  EXPECT_FALSE(RunCrossFileSearch(o, [](std::string_view) {}).started);
}

}  // namespace
}  // namespace lumora
