#include "core/document/marlfileunit.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <tuple>

#include "child_process.h"
#include "core/document/detect.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

class FileUnitTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lumora-fileunit-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Returns the path so that a call can stand inside a load. The temporary stream is destroyed at
  // the end of its statement, which flushes and closes the file before the path is handed out.
  // Inserting a std::string writes its full length, NUL bytes included.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static std::string Prose() { return Read(std::string(LUMORA_TEST_DATA) + "/prose-ja.txt"); }

  // Loads in with p and saves its text with these figures: the result, and
  // the bytes written (none when the save was refused).
  void LoadAndSave(const std::string& in, TCodeKind code, TLineEndKind eol, bool lossy, TMarlFileUnit& p,
                   TSaveResult& want, std::string& wantBytes) {
    std::string text;
    ASSERT_TRUE(p.LoadFile(in, text));
    const std::string plain = Path("plain.txt");
    fs::remove(plain);
    want = p.SaveFile(plain, text, eol, code, lossy);
    wantBytes = want == TSaveResult::Saved ? Read(plain) : std::string();
  }
  // Converts in in one pass with the threads, slice and read block given, and
  // checks it against that load and save (p, want, wantBytes): the same file,
  // code and line end, or nothing written where the save was refused.
  // converted: whether it wrote the file.
  void ConvertsAsLoadAndSave(const std::string& in, TCodeKind code, TLineEndKind eol, bool lossy, unsigned threads,
                             std::size_t slice, std::size_t block, const TMarlFileUnit& p, TSaveResult want,
                             const std::string& wantBytes, bool& converted) {
    const std::string out = Path("out.txt");
    TMarlFileUnit f;
    f.SaveThreads = threads;
    f.SaveSliceBytes = slice;
    f.LoadPieceBytes = block;
    fs::remove(out);
    const bool done = f.ConvertFile(in, out, eol, code, lossy);
    converted = false;
    if (want != TSaveResult::Saved) {
      ASSERT_FALSE(done);
      EXPECT_FALSE(fs::exists(out));
      return;
    }
    ASSERT_TRUE(done);
    ASSERT_EQ(Read(out), wantBytes);
    EXPECT_EQ(f.CodeName, p.CodeName);
    EXPECT_EQ(f.LineEndName, p.LineEndName);
    EXPECT_EQ(f.TextCode, p.TextCode);
    EXPECT_EQ(f.FileHasBom, p.FileHasBom);
    converted = true;
  }

  fs::path dir_;
};

std::string Sjis(const std::string& utf8) { return Utf8ToSjis(utf8); }

const TCodeKind kSaveCodes[] = {TCodeKind::Sjis, TCodeKind::Jis83, TCodeKind::Euc, TCodeKind::Unicode,
                                TCodeKind::Utf};
const TLineEndKind kLineEnds[] = {TLineEndKind::CrLf, TLineEndKind::Cr, TLineEndKind::Lf};

// A file decoded in parts on several threads gives the text, line end and
// byte-order mark that one thread gives, wherever the parts are cut: inside a
// CR LF, after a lone CR, at the last byte of a character, beside bytes that
// do not decode; and it saves back to its own bytes.
TEST_F(FileUnitTest, LoadingInPartsOnThreadsGivesTheOneThreadText) {
  const std::string prose = Prose();
  std::string mixed;
  int k = 0;
  for (char c : prose + prose + prose) {
    if (c != '\n') {
      mixed += c;
      continue;
    }
    ++k;
    mixed += k % 3 == 0 ? "\r\n" : k % 3 == 1 ? "\r" : "\n";
  }
  struct TCase {
    TCodeKind code;
    std::string bytes;
  };
  const std::string sjis = Sjis(mixed), euc = EncodeText(mixed, TCodeKind::Euc, {}, TRawBytes::Keep, nullptr);
  // Bytes that do not decode, put beside line ends and inside the text.
  const std::string sjisBad = "\x82\n\x80\xA0\r\n\xFD\r\x82" + sjis.substr(0, sjis.size() / 2) + "\x81\r\n\xFF" +
                              sjis.substr(sjis.size() / 2) + "\x82";
  const std::string eucBad = "\x8E\r" + euc.substr(0, euc.size() / 3) + "\xA4\n\xFF\r\n" + euc.substr(euc.size() / 3) + "\xA4";
  const std::string utf16 = EncodeText(mixed, TCodeKind::Unicode, {}, TRawBytes::Keep, nullptr);
  // A lone high surrogate before an LF, a pair beside a CR LF, an odd last byte.
  const std::string utf16Bad = std::string("\xFF\xFE\x00\xD8\n\x00", 6) + utf16.substr(0, 800) +
                               std::string("\x3D\xD8\x00\xDE\r\x00\n\x00\r\x00", 10) + utf16.substr(800) + "\x41";
  const std::string utfBad = "\xE3\x81\r\n" + mixed.substr(0, 700) + "\xFF\r\xE3\n" + mixed.substr(700) + "\xE3\x81";
  const TCase cases[] = {{TCodeKind::Sjis, sjis}, {TCodeKind::Sjis, sjisBad}, {TCodeKind::Euc, euc},
                         {TCodeKind::Euc, eucBad}, {TCodeKind::Utf, mixed}, {TCodeKind::Utf, "\xEF\xBB\xBF" + mixed},
                         {TCodeKind::Utf, utfBad}, {TCodeKind::Sjis, std::string(300, 'a') + "\r"},
                         {TCodeKind::Unicode, "\xFF\xFE" + utf16}, {TCodeKind::Unicode, utf16Bad}};
  for (const TCase& c : cases) {
    const std::string path = Write("parts.txt", c.bytes);
    TMarlFileUnit one;
    one.LoadThreads = 1;
    std::string want;
    ASSERT_TRUE(one.LoadFileAs(path, c.code, want));
    for (unsigned threads : {2u, 5u}) {
      for (std::size_t piece = 1; piece * 4 <= c.bytes.size(); piece += piece < 8 ? 1 : piece < 64 ? 3 : 53) {
        SCOPED_TRACE(testing::Message() << CodeNameOf(c.code) << " " << c.bytes.size() << " bytes, threads " << threads
                                        << ", piece " << piece);
        TMarlFileUnit many;
        many.LoadThreads = threads;
        many.LoadPieceBytes = piece;
        std::string got;
        ASSERT_TRUE(many.LoadFileAs(path, c.code, got));
        ASSERT_EQ(got, want);
        ASSERT_EQ(many.LineEndKind, one.LineEndKind);
        ASSERT_EQ(many.LineEndName, one.LineEndName);
        ASSERT_EQ(many.FileHasBom, one.FileHasBom);
      }
    }
  }
  // Bytes that do not decode, cut from their neighbours, are written back as they were.
  const std::string kept = "\x82\r\n\x80\xA0" + Sjis(NormalizeLineEnds(prose)) + "\xFD\r\n\x82";
  const std::string path = Write("kept.txt", kept);
  TMarlFileUnit many;
  many.LoadThreads = 4;
  many.LoadPieceBytes = 5;
  std::string got;
  ASSERT_TRUE(many.LoadFileAs(path, TCodeKind::Sjis, got));
  ASSERT_EQ(many.SaveFile(Path("back.txt"), got, TLineEndKind::CrLf, TCodeKind::Sjis), TSaveResult::Saved);
  EXPECT_EQ(Read(Path("back.txt")), kept);
}

// A document saved in slices encoded on several threads gives the file and
// the report that one slice on one thread gives, however the slices fall:
// beside a lone CR, a CR LF, a character that cannot be written, a byte that
// did not decode; with fewer threads than slices, so batches follow batches.
TEST_F(FileUnitTest, SavingInSlicesOnThreadsGivesTheOneThreadFile) {
  std::string doc = NormalizeLineEnds(Prose());
  std::string raw;
  AppendUtf8(raw, RawByteChar(0x82));
  doc.insert(doc.size() / 3, "a\r" + raw + "\r\n" + raw);  // a lone CR, bytes that did not decode
  doc.insert(doc.size() / 2, "\xF0\x9F\x98\x80\r\n");     // no Shift_JIS or EUC for it
  doc += "\xE2\x80\x94" + raw;                               // no final line break
  const std::string clean = NormalizeLineEnds(Prose());
  for (const std::string& text : {clean, doc}) {
    for (TCodeKind code : {TCodeKind::Sjis, TCodeKind::Euc, TCodeKind::Utf}) {
      for (TLineEndKind eol : kLineEnds) {
        for (bool lossy : {false, true}) {
          TMarlFileUnit one;
          one.SaveThreads = 1;
          one.SaveSliceBytes = text.size() + 1;
          TEncodeReport wantReport;
          const TSaveResult want = one.SaveFile(Path("one.txt"), text, eol, code, lossy, &wantReport);
          const std::string wantBytes = want == TSaveResult::Saved ? Read(Path("one.txt")) : std::string();
          for (unsigned threads : {1u, 2u, 5u}) {
            for (std::size_t slice : {std::size_t{1}, std::size_t{97}, std::size_t{1500}, text.size() / 2}) {
              SCOPED_TRACE(testing::Message() << CodeNameOf(code) << "/" << LineEndNameOf(eol) << " lossy " << lossy
                                              << ", " << text.size() << " bytes, threads " << threads << ", slice "
                                              << slice);
              TMarlFileUnit many;
              many.SaveThreads = threads;
              many.SaveSliceBytes = slice;
              TEncodeReport report;
              const std::string path = Path("many.txt");
              fs::remove(path);
              ASSERT_EQ(many.SaveFile(path, text, eol, code, lossy, &report), want);
              EXPECT_EQ(report.count, wantReport.count);
              EXPECT_EQ(report.firstOffset, wantReport.firstOffset);
              EXPECT_EQ(report.firstChar, wantReport.firstChar);
              EXPECT_EQ(report.named, wantReport.named);
              EXPECT_EQ(report.moreNamed, wantReport.moreNamed);
              if (want == TSaveResult::Saved) {
                ASSERT_EQ(Read(path), wantBytes);
              } else {
                EXPECT_FALSE(fs::exists(path));
              }
            }
          }
        }
      }
    }
  }
}

// Converting in one pass gives the file, code and line end that loading and
// then saving give, in every code the pass takes and wherever its slices
// fall: at the last byte of a character, inside a CR LF, beside bytes that do
// not decode, inside a file of one line. Where it cannot (a character that
// cannot be written while lossy is false, JIS or UTF-16 on either side) it
// writes nothing and says so.
TEST_F(FileUnitTest, ConvertingInOnePassGivesTheLoadAndSaveFile) {
  const std::string prose = Prose();
  std::string mixed, oneLine;
  int k = 0;
  for (char c : prose + prose + prose) {
    oneLine += c == '\n' ? ' ' : c;
    if (c != '\n') {
      mixed += c;
      continue;
    }
    ++k;
    mixed += k % 3 == 0 ? "\r\n" : k % 3 == 1 ? "\r" : "\n";
  }
  const std::string sjis = Sjis(mixed), euc = EncodeText(mixed, TCodeKind::Euc, {}, TRawBytes::Keep, nullptr);
  const std::string sjisBad = "\x82\n\x80\xA0\r\n\xFD\r\x82" + sjis.substr(0, sjis.size() / 2) + "\x81\r\n\xFF" +
                              sjis.substr(sjis.size() / 2) + "\x87\x40\xED\x40\x82";
  const std::string eucBad = "\x8E\r" + euc.substr(0, euc.size() / 3) + "\xA4\n\xFF\r\n" + euc.substr(euc.size() / 3) + "\xA4";
  // Ill-formed UTF-8, a character of the raw-byte range, one that neither
  // Shift_JIS nor EUC can hold, and a CR as the very last byte.
  const std::string utfBad = "\xE3\x81\r\n" + mixed.substr(0, 700) + "\xFF\r\xE3\n\xF4\x8F\xB4\x81" +
                             mixed.substr(700) + "\xF0\x9F\x98\x80\xE3\x81\r";
  const std::string halfKana = Sjis("ｼｮｾｷ ｶﾞｲﾄﾞ abc\r\n") + Sjis(mixed);
  const std::string sources[] = {sjis, sjisBad, euc, eucBad, mixed, "\xEF\xBB\xBF" + mixed, utfBad,
                                 Sjis(oneLine), "\xEF\xBB\xBF" + oneLine, halfKana, "a"};
  const std::string in = Path("in.txt"), out = Path("out.txt");
  int converted = 0, refused = 0;
  for (const std::string& bytes : sources) {
    std::ofstream(in, std::ios::binary | std::ios::trunc) << bytes;
    for (TCodeKind code : {TCodeKind::Sjis, TCodeKind::Euc, TCodeKind::Utf}) {
      for (TLineEndKind eol : kLineEnds) {
        for (bool lossy : {false, true}) {
          TMarlFileUnit p;
          TSaveResult want;
          std::string wantBytes;
          LoadAndSave(in, code, eol, lossy, p, want, wantBytes);
          if (HasFatalFailure()) return;
          const std::pair<unsigned, std::size_t> ways[] = {{1, bytes.size()}, {3, 1}, {2, 1000}};
          for (const auto& [threads, slice] : ways) {
            SCOPED_TRACE(testing::Message() << CodeNameOf(p.TextCode) << " " << bytes.size() << " bytes to "
                                            << CodeNameOf(code) << "/" << LineEndNameOf(eol) << " lossy " << lossy
                                            << ", threads " << threads << ", slice " << slice);
            bool done = false;
            ConvertsAsLoadAndSave(in, code, eol, lossy, threads, slice, TMarlFileUnit().LoadPieceBytes, p, want,
                                  wantBytes, done);
            if (HasFatalFailure()) return;
            ++(done ? converted : refused);
          }
        }
      }
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(converted, refused);
  // Codes with a shift state, and UTF-16, are left to loading and saving.
  const std::string jis = EncodeText(mixed, TCodeKind::Jis83, {}, TRawBytes::Keep, nullptr);
  const std::string utf16 = "\xFF\xFE" + EncodeText(mixed, TCodeKind::Unicode, {}, TRawBytes::Keep, nullptr);
  for (const std::string& bytes : {jis, utf16}) {
    std::ofstream(in, std::ios::binary | std::ios::trunc) << bytes;
    TMarlFileUnit f;
    fs::remove(out);
    EXPECT_FALSE(f.ConvertFile(in, out, TLineEndKind::Lf, TCodeKind::Utf, true));
    EXPECT_FALSE(fs::exists(out));
  }
  std::ofstream(in, std::ios::binary | std::ios::trunc) << mixed;
  for (TCodeKind code : {TCodeKind::Jis83, TCodeKind::Unicode}) {
    TMarlFileUnit f;
    EXPECT_FALSE(f.ConvertFile(in, out, TLineEndKind::Lf, code, true));
    EXPECT_FALSE(fs::exists(out));
  }
}

// Long files, read on several threads and checked for UTF-8 block by block,
// give the files that loading and saving give, in every code, beside long
// runs of bytes that are lead bytes too (whose pairs depend on where the run
// began), in one line, UTF-8 that goes wrong far past its start, and a head
// of ASCII that settles nothing.
TEST_F(FileUnitTest, ConvertingLongFilesGivesTheLoadAndSaveFile) {
  const std::string prose = Prose();
  std::string mixed;
  int k = 0;
  for (int copy = 0; copy < 120; ++copy) {
    for (char c : prose) {
      if (c != '\n') {
        mixed += c;
        continue;
      }
      ++k;
      mixed += k % 3 == 0 ? "\r\n" : k % 3 == 1 ? "\r" : "\n";
    }
  }
  ASSERT_GT(mixed.size(), 100000u);
  std::string oneLine = mixed;
  for (char& c : oneLine) c = c == '\r' || c == '\n' ? ' ' : c;
  const std::string sjis = Sjis(mixed);
  // Half-width katakana and second bytes that are lead bytes too, for
  // thousands of bytes: windows must reach back past them.
  const std::string leads = Sjis(std::string(3000, 'x')) + Sjis(oneLine.substr(0, 20000)) +
                            std::string(9000, '\x81') + "a" + std::string(9001, '\x81') + "\x82\xA0" +
                            std::string(9000, '\x81') + std::string(5001, '\xB1') + sjis;
  const std::string cases[] = {mixed,
                                "\xEF\xBB\xBF" + mixed,
                                sjis,
                                EncodeText(mixed, TCodeKind::Euc, {}, TRawBytes::Keep, nullptr),
                                Sjis(oneLine),
                                leads,
                                std::string(70000, 'a') + "\r\n" + mixed,
                                mixed + "\xFF" + mixed,
                                mixed + "\xE3\x81" + mixed};
  const std::string in = Path("in.txt");
  for (const std::string& bytes : cases) {
    std::ofstream(in, std::ios::binary | std::ios::trunc) << bytes;
    for (TCodeKind code : {TCodeKind::Sjis, TCodeKind::Euc, TCodeKind::Utf}) {
      for (TLineEndKind eol : {TLineEndKind::CrLf, TLineEndKind::Lf}) {
        for (bool lossy : {false, true}) {
          TMarlFileUnit p;
          TSaveResult want;
          std::string wantBytes;
          LoadAndSave(in, code, eol, lossy, p, want, wantBytes);
          if (HasFatalFailure()) return;
          // Threads, slice and read block: blocks that end inside a character too.
          const std::tuple<unsigned, std::size_t, std::size_t> ways[] = {
              {1, bytes.size(), bytes.size()}, {3, 997, 4099}, {4, 5003, 65536}, {2, 65536, 61}};
          for (const auto& [threads, slice, block] : ways) {
            SCOPED_TRACE(testing::Message() << CodeNameOf(p.TextCode) << " " << bytes.size() << " bytes to "
                                            << CodeNameOf(code) << "/" << LineEndNameOf(eol) << " lossy " << lossy
                                            << ", threads " << threads << ", slice " << slice << ", block " << block);
            bool done = false;
            ConvertsAsLoadAndSave(in, code, eol, lossy, threads, slice, block, p, want, wantBytes, done);
            if (HasFatalFailure()) return;
          }
        }
      }
    }
  }
}

TEST_F(FileUnitTest, EveryCodeAndLineEndSavesDetectsLoadsAndSavesBackIdentically) {
  // Real prose, without the two IBM-extension kanji that JIS and EUC carry
  // differently; those have their own test.
  std::string text = NormalizeLineEnds(Prose());
  for (const char* k : {"髙", "﨑"}) text.replace(text.find(k), std::string(k).size(), "高");
  // JIS has no half-width katakana (they have a test of their own).
  const std::string half = "ｼｮｾｷ ｶﾞｲﾄﾞ";
  text.replace(text.find(half), half.size(), "ショセキ ガイド");
  // NormalizeLineEnds leaves each break as CR LF, so dropping two bytes removes exactly the final
  // break. The shortened text checks that neither saving nor loading adds one.
  const std::string noFinalBreak = text.substr(0, text.size() - 2);
  for (const std::string& doc : {text, noFinalBreak}) {
    for (TCodeKind code : kSaveCodes) {
      for (TLineEndKind eol : kLineEnds) {
        SCOPED_TRACE(std::string(CodeNameOf(code)) + "/" + LineEndNameOf(eol));
        TMarlFileUnit writer;
        const std::string a = Path("a.txt"), b = Path("b.txt");
        ASSERT_EQ(writer.SaveFile(a, doc, eol, code), TSaveResult::Saved);
        EXPECT_EQ(writer.CodeName, CodeNameOf(code));
        EXPECT_EQ(writer.LineEndName, LineEndNameOf(eol));

        // A fresh unit knows nothing of what the writer used, so the code and line end it reports
        // come from the bytes alone. Saving with those detected values must then reproduce a.txt.
        TMarlFileUnit reader;
        std::string loaded;
        ASSERT_TRUE(reader.LoadFile(a, loaded));
        EXPECT_EQ(reader.CodeName, CodeNameOf(code));
        EXPECT_EQ(reader.LineEndKind, eol);
        EXPECT_EQ(loaded, doc);
        ASSERT_EQ(reader.SaveFile(b, loaded, reader.LineEndKind, reader.CodeKind), TSaveResult::Saved);
        EXPECT_EQ(Read(b), Read(a));
      }
    }
  }
}

// The bytes of a file already read decode to the code and text that loading
// the file gives, in every code and detection mode, for text the whole-file
// UTF-8 check decides on after the sample, stray bytes and binary files too.
TEST_F(FileUnitTest, BytesAlreadyReadLoadAsTheFileDoes) {
  const std::string prose = NormalizeLineEnds(Prose());
  std::vector<std::string> files;
  for (TCodeKind code : kSaveCodes) {
    for (TLineEndKind eol : kLineEnds) {
      TMarlFileUnit writer;
      ASSERT_EQ(writer.SaveFile(Path("w.txt"), prose, eol, code, true), TSaveResult::Saved);
      files.push_back(Read(Path("w.txt")));
    }
  }
  const std::string ascii(5000, 'a');
  files.push_back(ascii + "\xE6\x97\xA5\xE6\x9C\xAC\n");          // UTF-8 seen only after the sample
  files.push_back(ascii + "\xE6\x97\xA5\xE6\x9C\xAC\x82\xA0\n");  // then not UTF-8 after all
  files.push_back("\xEF\xBB\xBF" "a\rb\nc\r\n");
  files.push_back("\x1B$@\x46\x7C\x1B(J\nx\x1B$B\x4B\x5C\x1B(B\r\n");
  files.push_back(Sjis("前の行\r\n") + "\x82\r\n\x85\x40\xED\x40\xFF" + Sjis("後ろ"));
  files.push_back("MZ" + std::string(40, '\0'));
  for (TDetectMode mode : {TDetectMode::Utf8First, TDetectMode::Classic}) {
    SetDetectModeSetting(mode);
    for (std::size_t k = 0; k < files.size(); ++k) {
      SCOPED_TRACE("file " + std::to_string(k) + (mode == TDetectMode::Classic ? " classic" : ""));
      const std::string path = Write("f.txt", files[k]);
      TMarlFileUnit fromFile, fromBytes;
      std::string a = "untouched", b = "untouched";
      const bool loaded = fromFile.LoadFile(path, a);
      EXPECT_EQ(fromBytes.LoadReadBytes(files[k], files[k].size(), b), loaded);
      EXPECT_EQ(b, a);
      EXPECT_EQ(fromBytes.CodeKind, fromFile.CodeKind);
      EXPECT_EQ(fromBytes.TextCode, fromFile.TextCode);
      EXPECT_EQ(fromBytes.FileHasBom, fromFile.FileHasBom);
      EXPECT_EQ(fromBytes.LineEndKind, fromFile.LineEndKind);
      EXPECT_EQ(fromBytes.Message.text, fromFile.Message.text);
      // Bytes handed over, and the file's own line ends kept: the same text,
      // but for its line ends.
      TMarlFileUnit taking;
      std::string c = "untouched";
      EXPECT_EQ(taking.LoadReadBytes(std::string(files[k]), files[k].size(), c, true), loaded);
      if (loaded) NormalizeLineEndsInPlace(c);
      EXPECT_EQ(c, a);
      EXPECT_EQ(taking.CodeKind, fromFile.CodeKind);
      EXPECT_EQ(taking.FileHasBom, fromFile.FileHasBom);
      EXPECT_EQ(taking.LineEndKind, fromFile.LineEndKind);
    }
  }
  SetDetectModeSetting(TDetectMode::Utf8First);
}

TEST_F(FileUnitTest, FilesWithBytesThatDoNotDecodeSaveBackByteForByte) {
  // The UTF-16 row passes an explicit length of 16 because a constructor given only the literal
  // would stop at the first NUL. Its literal is split before b, which would otherwise be read as
  // another hex digit of \xD8.
  const std::pair<TCodeKind, std::string> files[] = {
      {TCodeKind::Sjis, Sjis("前の行\r\n") + "\x82\r\n\x85\x40\xED\x40\xFF" + Sjis("後ろ\r\n")},
      {TCodeKind::Euc, "\xC6\xFC\xCB\xDC\r\n\x8F\xB0\xA1\xA1\xFF\x8E\r\n"},
      {TCodeKind::Utf, "\xEF\xBB\xBF" "日本\n\xC3\n\xE3\x81\n\xF4\x8F\xB4\x80 ok\n"},
      {TCodeKind::Unicode, std::string("\xFF\xFE" "a\0\r\0\n\0\x00\xD8" "b\0\r\0\n\0", 16)},
      {TCodeKind::Jis83, "\x1b(Babc\x1b$B4A;z\x1b(B\r\n\x1b$B4A\x1b(J\r\n\x1b$(D!!\x1b(B\r\n"},
  };
  for (const auto& [code, bytes] : files) {
    SCOPED_TRACE(CodeNameOf(code));
    const std::string path = Write("in.txt", bytes);
    TMarlFileUnit unit;
    std::string text;
    ASSERT_TRUE(unit.LoadFileAs(path, code, text));
    ASSERT_EQ(unit.SaveFile(Path("out.txt"), text, unit.LineEndKind, code), TSaveResult::Saved);
    std::string expected = bytes;
    if (code == TCodeKind::Utf && expected.rfind("\xEF\xBB\xBF", 0) != 0) expected.insert(0, "\xEF\xBB\xBF");
    EXPECT_EQ(Read(Path("out.txt")), expected);
  }
}

TEST_F(FileUnitTest, LargeFilesWithStrayBytesComeBackUnchanged) {
  // Files are read a stretch of lines at a time: stray bytes next to the
  // stretch boundaries must come out as they would from one piece.
  std::mt19937 rng(1024);
  // Whole characters of several codes are mixed with lone lead bytes and fragments, so joining
  // pieces at random makes valid, broken and accidental sequences. The generator's fixed seed
  // gives the same bytes on each run.
  const std::string pieces[] = {Sjis("日本語の文"), "\xEF\xBB\xBF", "\x8F", "\x8E", "\xE3\x81", "\x82", "\xFF", "abc ",
                                "\xC6\xFC\xCB\xDC", "\xE6\x97\xA5"};
  // One long line is cut between characters instead: the same must hold there.
  for (const bool oneLine : {false, true})
  for (TCodeKind code : {TCodeKind::Sjis, TCodeKind::Euc, TCodeKind::Utf}) {
    SCOPED_TRACE(std::string(CodeNameOf(code)) + (oneLine ? " one line" : " lines"));
    std::string bytes = code == TCodeKind::Utf ? "\xEF\xBB\xBF" : "";
    while (bytes.size() < 3'500'000) {
      bytes += pieces[rng() % std::size(pieces)];
      // About one piece in eight is followed by a break. In the one-line case && stops before the
      // second rng call, and the only break is the one added after the loop.
      if (!oneLine && rng() % 8 == 0) bytes += '\n';
    }
    bytes += '\n';
    const std::string path = Write("big.txt", bytes);
    TMarlFileUnit unit;
    std::string text;
    ASSERT_TRUE(unit.LoadFileAs(path, code, text));
    const std::string_view body = std::string_view(bytes).substr(code == TCodeKind::Utf ? 3 : 0);
    EXPECT_TRUE(text == NormalizeLineEnds(DecodeBytes(body, code)));  // as if decoded in one piece
    ASSERT_EQ(unit.SaveFile(Path("big-out.txt"), text, TLineEndKind::Lf, code), TSaveResult::Saved);
    EXPECT_TRUE(Read(Path("big-out.txt")) == bytes);
  }
}

TEST_F(FileUnitTest, PureKanjiLinesAreCutBetweenCharacters) {
  // No ASCII to cut after: Shift_JIS and EUC-JP are cut by stepping over
  // characters, so a kanji split across a read must not come out as two bytes.
  std::string line;
  while (line.size() < 3'000'000) line += "漢字仮名交じり文、読点。";
  // Twelve characters take 36 bytes in UTF-8 and 24 in either code, so 83,334 repeats give
  // 3,000,024 bytes of text and a file of 2,000,016 bytes without a single break.
  for (TCodeKind code : {TCodeKind::Sjis, TCodeKind::Euc}) {
    SCOPED_TRACE(CodeNameOf(code));
    const std::string path = Write("kanji.txt", EncodeText(line, code, {}, TRawBytes::Keep, nullptr));
    TMarlFileUnit unit;
    std::string text;
    ASSERT_TRUE(unit.LoadFileAs(path, code, text));
    EXPECT_TRUE(text == line);
  }
}

TEST_F(FileUnitTest, AnUnencodableCharacterInTheSecondSliceStopsTheWholeSave) {
  // Saving goes out a megabyte slice at a time; a refusal found in a later
  // slice must still leave the file as it was, with the offset into the text.
  std::string text;
  while (text.size() < 1'500'000) text += "一行目の文章です。\r\n";
  // Offsets count UTF-8 bytes. A line is 29 bytes, so the loop stops at 1,500,025 and the first
  // refused character starts at 1,500,028, past 1 MiB; the emoji comes after 2,600,000, past 2
  // MiB.
  const std::size_t first = text.size() + std::string("前").size();
  text += "前𠮷後\r\n";
  while (text.size() < 2'600'000) text += "後ろの行です。\r\n";
  text += "😀\r\n";
  ASSERT_GT(text.size(), 2u << 20);
  // With LF the saved text is shorter than the given one by a byte for each break, yet the
  // reported offset must still fit the CR LF text the caller holds.
  for (TLineEndKind eol : {TLineEndKind::CrLf, TLineEndKind::Lf}) {
    SCOPED_TRACE(LineEndNameOf(eol));
    const std::string existing = Write("old.txt", "old content");
    TMarlFileUnit unit;
    TEncodeReport report;
    EXPECT_EQ(unit.SaveFile(existing, text, eol, TCodeKind::Sjis, false, &report), TSaveResult::Unencodable);
    EXPECT_EQ(report.firstOffset, first);
    EXPECT_EQ(report.firstChar, U'𠮷');
    EXPECT_EQ(report.count, 2u);
    EXPECT_EQ(Read(existing), "old content");
    EXPECT_EQ(unit.SaveFile(Path("new.txt"), text, eol, TCodeKind::Euc), TSaveResult::Unencodable);
    EXPECT_FALSE(fs::exists(Path("new.txt")));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"old.txt"});
  }
}

TEST_F(FileUnitTest, AFullDiskFailsTheSaveAndKeepsTheFile) {
  std::string text;
  while (text.size() < 3'000'000) text += "保存する文章の一行です。\r\n";
  const std::string target = Write("doc.txt", Sjis("前の内容\r\n"));
  // The limit is set in a child so that the test process can still write afterwards. SIGXFSZ would
  // kill the child by default; once it is ignored, a write past the limit fails with EFBIG. Each
  // step returns its own number, so rc tells which check failed.
  const int rc = testing_support::RunInChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    // The text comes to 78,948 lines of 26 bytes in Shift_JIS, 2,052,648 bytes, about twice the
    // limit of 1,048,576.
    const rlimit limit{1u << 20, 1u << 20};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    TMarlFileUnit unit;
    if (unit.SaveFile(target, text, TLineEndKind::CrLf, TCodeKind::Sjis) != TSaveResult::Failed) return 4;
    if (unit.Message.kind != TMessageKind::Error) return 5;
    return unit.Message.text == target + "\rを保存できませんでした。" + SystemErrorText(EFBIG) ? 0 : 6;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Read(target), Sjis("前の内容\r\n"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileUnitTest, UnencodableCharactersAreReportedAndNothingIsWritten) {
  TMarlFileUnit unit;
  const std::string target = Write("keep.txt", "old content");
  TEncodeReport report;
  EXPECT_EQ(unit.SaveFile(target, "一行目\r\n二𠮷目😀", TLineEndKind::Lf, TCodeKind::Sjis, false, &report),
            TSaveResult::Unencodable);
  EXPECT_EQ(Read(target), "old content");
  EXPECT_EQ(report.count, 2u);
  // Nine bytes, two for the break and three more make 14; counted after the change to LF it would
  // be 13.
  EXPECT_EQ(report.firstOffset, std::string("一行目\r\n二").size());  // an offset into the text as given
  EXPECT_EQ(report.firstChar, U'𠮷');
  // The fifth argument permits loss: the character is written as a question mark and the save
  // succeeds, where false returned Unencodable.
  EXPECT_EQ(unit.SaveFile(target, "二𠮷目", TLineEndKind::Lf, TCodeKind::Sjis, true), TSaveResult::Saved);
  EXPECT_EQ(Read(target), Sjis("二") + "?" + Sjis("目"));
}

TEST_F(FileUnitTest, SaveShapes) {
  struct Case {
    TCodeKind code;
    TLineEndKind eol;
    std::string text;
    std::string bytes;
  } cases[] = {
      {TCodeKind::Sjis, TLineEndKind::CrLf, "行\r\n", Sjis("行\r\n")},
      {TCodeKind::Sjis, TLineEndKind::CrLf, "行", Sjis("行")},  // no final break stays without
      {TCodeKind::Sjis, TLineEndKind::Lf, "a\r\nb\r\n", "a\nb\n"},
      {TCodeKind::Unicode, TLineEndKind::CrLf, "a\r\n", std::string("\xFF\xFE" "a\0\r\0\n\0", 8)},
      {TCodeKind::Utf, TLineEndKind::Cr, "あ\r\n", "\xEF\xBB\xBF\xE3\x81\x82\r"},
      {TCodeKind::Euc, TLineEndKind::CrLf, "ｶ", "\x8E\xB6"},
  };
  for (const auto& c : cases) {
    TMarlFileUnit unit;
    ASSERT_EQ(unit.SaveFile(Path("s.txt"), c.text, c.eol, c.code), TSaveResult::Saved);
    EXPECT_EQ(Read(Path("s.txt")), c.bytes) << CodeNameOf(c.code);
  }
}

TEST_F(FileUnitTest, NulIsACharacterInEveryCode) {
  // The same text with a NUL in each code: it loads as U+0000 and converts
  // to every other code without a refusal, as a 0 byte (a 0 unit in UTF-16).
  const std::string text("a\0b日本\r\n", 11);
  // The text is 11 bytes long: three for a, NUL and b, six for the two kanji and two for the
  // break. Explicit lengths are needed throughout because of the NULs.
  struct Code {
    TCodeKind code;
    std::string bytes;  // as read, and as written from another code
  } codes[] = {
      {TCodeKind::Sjis, std::string("a\0b\x93\xFA\x96\x7B\r\n", 9)},
      {TCodeKind::Euc, std::string("a\0b\xC6\xFC\xCB\xDC\r\n", 9)},
      {TCodeKind::Jis83, std::string("a\0b\x1b$BF|K\\\x1b(J\r\n", 15)},
      {TCodeKind::Utf, std::string("\xEF\xBB\xBF" "a\0b日本\r\n", 14)},
      {TCodeKind::Unicode, std::string("\xFF\xFE" "a\0\0\0b\0\xE5\x65\x2C\x67\r\0\n\0", 16)},
  };
  for (const auto& from : codes) {
    const std::string path = Write("nul.txt", from.bytes);
    TMarlFileUnit unit;
    std::string loaded;
    ASSERT_TRUE(unit.LoadFileAs(path, from.code, loaded)) << CodeNameOf(from.code);
    EXPECT_EQ(loaded, text) << CodeNameOf(from.code);
    for (const auto& to : codes) {
      SCOPED_TRACE(std::string(CodeNameOf(from.code)) + " -> " + CodeNameOf(to.code));
      // A save can change what the unit remembers about the byte order mark, so each target code
      // starts from a copy of the unit as it was after loading.
      TMarlFileUnit writer = unit;
      ASSERT_EQ(writer.SaveFile(Path("out.txt"), loaded, TLineEndKind::CrLf, to.code), TSaveResult::Saved);
      EXPECT_EQ(Read(Path("out.txt")), to.bytes);
    }
  }
  // Past the first 512 bytes a NUL does not make the file binary: it opens as text.
  const std::string path = Write("late-nul.txt", std::string(600, 'x') + std::string("\0y\r\n", 4));
  TMarlFileUnit unit;
  std::string loaded;
  ASSERT_TRUE(unit.LoadFile(path, loaded));
  EXPECT_EQ(loaded, std::string(600, 'x') + std::string("\0y\r\n", 4));
}

TEST_F(FileUnitTest, Utf8WithoutAByteOrderMarkStaysWithoutOne) {
  // The mark is withheld only when the file was loaded as UTF-8 without one and every save since
  // has been UTF-8. One save as Shift_JIS ends that, and a new document or one loaded from another
  // code gets the mark.
  struct Case {
    const char* what;
    std::string file;      // empty: a new document
    TCodeKind loadAs;
    std::vector<TCodeKind> saves;  // in turn; the last one is checked
    bool bom;
  } cases[] = {
      {"UTF-8 without a mark, saved as UTF-8", "行\n", TCodeKind::Utf, {TCodeKind::Utf}, false},
      {"saved twice", "行\n", TCodeKind::Utf, {TCodeKind::Utf, TCodeKind::Utf}, false},
      {"UTF-8 with a mark", "\xEF\xBB\xBF行\n", TCodeKind::Utf, {TCodeKind::Utf}, true},
      {"from Shift_JIS into UTF-8", Sjis("行\n"), TCodeKind::Sjis, {TCodeKind::Utf}, true},
      {"by way of Shift_JIS", "行\n", TCodeKind::Utf, {TCodeKind::Sjis, TCodeKind::Utf}, true},
      {"a new document", "", TCodeKind::Utf, {TCodeKind::Utf}, true},
  };
  for (const auto& c : cases) {
    TMarlFileUnit unit;
    std::string text = "行\r\n";
    if (!c.file.empty()) {
      ASSERT_TRUE(unit.LoadFileAs(Write("in.txt", c.file), c.loadAs, text)) << c.what;
    }
    for (TCodeKind code : c.saves) {
      ASSERT_EQ(unit.SaveFile(Path("out.txt"), text, TLineEndKind::Lf, code), TSaveResult::Saved) << c.what;
    }
    EXPECT_EQ(Read(Path("out.txt")), (c.bom ? "\xEF\xBB\xBF" : "") + std::string("行\n")) << c.what;
    EXPECT_EQ(unit.FileHasBom, c.bom) << c.what;
  }
}

TEST_F(FileUnitTest, OnlyOrdinaryFilesAreRead) {
  // A FIFO with no writer, or a device that never ends, would keep the reader
  // waiting for ever; the child's alarm ends a reader that hangs.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  for (const std::string& path : {Path("fifo"), std::string("/dev/zero")}) {
    const int rc = testing_support::RunInChild(
        [&] {
          int refused = 0;
          // Adds one to refused for a TFileError with the expected reason. A read that returns
          // normally adds nothing, so the total of four is missed if any entry point accepts the
          // path.
          auto expectRefusal = [&](const std::function<void()>& read) {
            try {
              read();
            } catch (const TFileError& e) {
              refused += std::string(e.what()).find(kNotRegularFileText) != std::string::npos;
            }
          };
          TMarlFileUnit unit;
          std::string text = "kept";
          expectRefusal([&] { unit.LoadFile(path, text); });
          expectRefusal([&] { unit.LoadFileAs(path, TCodeKind::Sjis, text); });
          expectRefusal([&] { unit.OpenLineReader(path); });
          expectRefusal([&] { ReadWholeFile(path); });
          return refused == 4 && text == "kept" ? 0 : 1;
        },
        10);
    EXPECT_EQ(rc, 0) << path;
  }
}

TEST_F(FileUnitTest, AFileThatGrowsWhileItLoadsIsReadToItsSizeAtTheStart) {
  // Another process appends a megabyte at a time (128 in all) while the file
  // is loaded in every kind of reader: each reads what the file held when it
  // began, and says that there was more.
  constexpr std::size_t kChunk = 1u << 20;
  const std::string line = std::string(1022, 'a') + "\r\n";
  for (TCodeKind code : {TCodeKind::Utf, TCodeKind::Unicode}) {
    std::string chunk;
    while (chunk.size() < kChunk) {
      for (char c : line) {
        chunk += c;
        if (code == TCodeKind::Unicode) chunk += '\0';
      }
    }
    const std::string path = Path("growing.txt");
    testing_support::TGrowingFile growing(path, chunk, 16);
    ASSERT_TRUE(growing.ok);
    const std::size_t before = growing.before;
    TMarlFileUnit unit;
    std::string text;
    const bool loaded = unit.LoadFileAs(path, code, text);
    growing.Stop();
    ASSERT_TRUE(loaded);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const std::size_t after = static_cast<std::size_t>(st.st_size);
    // UTF-16 makes one character of every two bytes: count in bytes of the file.
    const std::size_t read = code == TCodeKind::Utf ? text.size() : text.size() * 2;
    EXPECT_GE(read + 2, before) << CodeNameOf(code);
    // Between looking at the size and opening the file a chunk or two may come.
    EXPECT_LE(read, before + 2 * kChunk) << CodeNameOf(code);
    if (after > read + 2 * kChunk) {
      EXPECT_TRUE(unit.Grew) << CodeNameOf(code);
    }
    fs::remove(path);
  }
}

TEST_F(FileUnitTest, RunningOutOfMemoryIsToldInJapanese) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
  // A sparse file of 4 GiB, read with 512 MiB of address space to spare.
  const std::string path = Path("huge.txt");
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // Extending an empty file with ftruncate writes no data, so the 4 GiB take hardly any disk
    // space where sparse files are supported.
    ASSERT_EQ(::ftruncate(fd, 4LL << 30), 0);
    ::close(fd);
  }
  const int rc = testing_support::RunInChild([&] {
    long pages = 0;
    // The first field of statm is the process's total mapped size in pages. RLIMIT_AS caps the
    // whole address space, so the 512 MiB must be added to what is already mapped.
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (512u << 20);
    const rlimit limit{room, room};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return 3;
    int told = 0;
    auto expectMemory = [&](const std::function<void()>& read) {
      try {
        read();
      } catch (const TFileError& e) {
        told += std::string(e.what()) == path + "\rを開けませんでした。メモリが足りません。";
      }
    };
    TMarlFileUnit unit;
    std::string text = "kept";
    // All four ways of reading must turn the failed allocation into a TFileError with the same
    // text; a std::bad_alloc would pass the handler above uncaught.
    expectMemory([&] { unit.LoadFileAs(path, TCodeKind::Sjis, text); });
    expectMemory([&] { unit.LoadFileAs(path, TCodeKind::Unicode, text); });
    expectMemory([&] { unit.OpenLineReader(path); });
    expectMemory([&] { ReadWholeFile(path); });
    return told == 4 && text == "kept" ? 0 : 1;
  });
  EXPECT_EQ(rc, 0);
}

TEST_F(FileUnitTest, BinaryFileIsRefusedAndTheTextLeftAlone) {
  std::string bytes = "MZ";
  bytes += std::string(40, '\0');
  const std::string path = Write("prog.exe", bytes);
  TMarlFileUnit unit;
  std::string text = "keep me";
  // This refusal comes as false with a warning, whereas a FIFO or a missing file raises
  // TFileError. The unit still records BINARY as the code name.
  EXPECT_FALSE(unit.LoadFile(path, text));
  EXPECT_EQ(text, "keep me");
  EXPECT_EQ(unit.CodeName, "BINARY");
  EXPECT_EQ(unit.Message.kind, TMessageKind::Warning);
  EXPECT_EQ(unit.Message.text, kBinaryFileMessage);
}

TEST_F(FileUnitTest, LoadFileAsReadsWithTheGivenCodeAndMixedBreaksBecomeCrLf) {
  const std::string path = Write("e.txt", "\xC6\xFC\xCB\xDC\n\xB8\xEC\r\nx\r");
  TMarlFileUnit unit;
  std::string text;
  ASSERT_TRUE(unit.LoadFileAs(path, TCodeKind::Euc, text));
  EXPECT_EQ(text, "日本\r\n語\r\nx\r\n");
  EXPECT_EQ(unit.CodeName, "EUC");
  EXPECT_EQ(unit.LineEndName, "LF");  // the first break decides
  // These bytes are also accepted as Shift_JIS, so text now holds another reading of them. The
  // LoadFile that follows detects EUC and brings back the reading compared at the end, which the
  // refused EucOrSjis call must leave alone.
  ASSERT_TRUE(unit.LoadFileAs(path, TCodeKind::Sjis, text));
  EXPECT_EQ(unit.CodeName, "SJIS");
  ASSERT_TRUE(unit.LoadFile(path, text));
  EXPECT_EQ(unit.CodeName, "EUC");
  EXPECT_FALSE(unit.LoadFileAs(path, TCodeKind::EucOrSjis, text));
  EXPECT_EQ(unit.Message.text, kUnknownCodeMessage);
  EXPECT_EQ(text, "日本\r\n語\r\nx\r\n");
}

TEST_F(FileUnitTest, MissingAndUnwritableFiles) {
  TMarlFileUnit unit;
  std::string text;
  EXPECT_THROW(unit.LoadFile(Path("missing.txt"), text), TFileError);
  EXPECT_THROW(unit.DetectFileCode(Path("missing.txt")), TFileError);
  EXPECT_THROW(unit.OpenLineReader(Path("missing.txt")), TFileError);
  EXPECT_EQ(unit.SaveFile(Path("no/such/dir/x.txt"), "a", TLineEndKind::CrLf, TCodeKind::Sjis),
            TSaveResult::Failed);
  EXPECT_NE(unit.Message.text.find("を保存できませんでした。"), std::string::npos);
  EXPECT_EQ(unit.SaveFile(dir_.string(), "a", TLineEndKind::CrLf, TCodeKind::Sjis), TSaveResult::Failed);
}

TEST_F(FileUnitTest, SavingKeepsModeAndLinks) {
  const std::string target = Write("t.txt", "x");
  ::chmod(target.c_str(), 0640);
  // Saving through the link must change the target itself; renaming a new file over link.txt would
  // leave an ordinary file there and t.txt untouched.
  fs::create_symlink(target, Path("link.txt"));
  TMarlFileUnit unit;
  ASSERT_EQ(unit.SaveFile(Path("link.txt"), "new", TLineEndKind::CrLf, TCodeKind::Sjis), TSaveResult::Saved);
  EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
  EXPECT_EQ(Read(target), "new");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  fs::create_hard_link(target, Path("hard.txt"));
  ASSERT_EQ(unit.SaveFile(target, "both", TLineEndKind::CrLf, TCodeKind::Sjis), TSaveResult::Saved);
  EXPECT_EQ(Read(Path("hard.txt")), "both");
}

TEST_F(FileUnitTest, LineReader) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"Shift_JIS keeps blanks", Sjis("  一行目 \r\n\t二行目\r\n"), {"  一行目 ", "\t二行目"}},
      // CR LF, LF and a lone CR end a line alike, in every code.
      {"CR-only Shift_JIS", Sjis("a\rb\rc"), {"a", "b", "c"}},
      {"mixed line ends", Sjis("a\r\nb\nc\rd\r\r\ne"), {"a", "b", "c", "d", "", "e"}},
      {"CR-only UTF-8", "一\r二\r", {"一", "二"}},
      {"CR-only UTF-16", std::string("\xFF\xFE" "a\0\r\0b\0\r\0", 10), {"a", "b"}},
      {"LF and a last line without a break", "x\ny", {"x", "y"}},
      {"UTF-16 lines are trimmed", std::string("\xFF\xFE \0a\0 \0\r\0\n\0b\0\n\0", 16), {"a", "b"}},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" "語群,情報\n二\n", {"語群,情報", "二"}},
      {"EUC", "\xC6\xFC\xCB\xDC\n", {"日本"}},
      {"JIS", "\x1b$B4A\x1b(B\r\n\x1b$B;z\x1b(B\r\n", {"漢", "字"}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    const std::string path = Write("r.txt", c.bytes);
    TMarlFileUnit unit;
    unit.OpenLineReader(path);
    std::vector<std::string> lines;
    while (!unit.AtEndOfFile()) lines.push_back(unit.ReadLine());
    unit.CloseLineReader();
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

}  // namespace
}  // namespace lumora
