// Detection on real files in both modes: UTF-8 first takes what Linux keeps
// as UTF-8, and no legacy file or snippet is taken for it.
#include "core/document/detect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/document/codec.h"
#include "core/document/marlfileunit.h"
#include "core/text/utf8.h"
#include "tempdir.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The reader's mode is the process's; each test sets it and puts the default back.
class ModeGuard {
 public:
  explicit ModeGuard(TDetectMode mode) { SetDetectModeSetting(mode); }
  ~ModeGuard() { SetDetectModeSetting(TDetectMode::Utf8First); }
};

std::string CodeOfFile(const std::string& path, TDetectMode mode) {
  ModeGuard guard(mode);
  TMarlFileUnit unit;
  unit.DetectFileCode(path);
  return unit.CodeName;
}

class DetectFiles : public testing_support::TempDirTest {};

TEST_F(DetectFiles, Utf8FilesInBothModes) {
  const std::string head(3000, 'a');
  struct Case {
    const char* name;
    std::string bytes;
    const char* classic;
    const char* utf8First;
  } cases[] = {
      {"Japanese after byte 2049", head + "\n名前\n", "ASCII", "UTF"},
      {"Japanese after byte 512, within the sample", std::string(600, 'b') + "名前\n", "SJIS", "UTF"},
      {"only two-byte sequences", "Jörg Müller <jm@example.org>\nZoë Ångström\n", "SJIS", "UTF"},
      {"accented names in Japanese brackets", "「Zoë」と「Jörg」さん\n", "SJIS", "UTF"},
      {"a short name and a kanji", "Zoë様\n", "SJIS", "UTF"},
      {"one character", "猫", "SJIS", "UTF"},
      {"one character and a break", "猫\n", "SJIS", "UTF"},
      {"an accented letter", "é\n", "EUC", "UTF"},
      {"two characters", "名前", "UTF", "UTF"},
      {"three characters", "日本語", "UTF", "UTF"},
      {"four characters", "日本語。", "UTF", "UTF"},
      {"a byte-order mark", "\xEF\xBB\xBF" "a", "UTF", "UTF"},
      {"a byte-order mark and a long head", "\xEF\xBB\xBF" + head + "名前", "UTF", "UTF"},
      {"pure ASCII", head, "ASCII", "ASCII"},
      // Not UTF-8 after all: the classic rule decides on its sample, in both modes.
      {"valid for 2049 bytes, then Shift_JIS", head + Utf8ToSjis("名前"), "ASCII", "ASCII"},
  };
  for (const auto& c : cases) {
    const std::string path = Write("f.txt", c.bytes);
    EXPECT_EQ(CodeOfFile(path, TDetectMode::Classic), c.classic) << c.name;
    EXPECT_EQ(CodeOfFile(path, TDetectMode::Utf8First), c.utf8First) << c.name;
  }
  // What the document shows: loaded whole, in the code found.
  const std::string path = Write("g.txt", head + "\n名前\n");
  TMarlFileUnit unit;
  std::string text;
  ASSERT_TRUE(unit.LoadFile(path, text));
  EXPECT_EQ(text.substr(text.size() - 8), "名前\r\n");
  EXPECT_FALSE(unit.FileHasBom);
}

// The legacy files the project reads and Debian's two EUC-JP dictionaries:
// the default mode says what the classic rule says, and never UTF-8.
TEST_F(DetectFiles, LegacyFilesKeepTheirClassicAnswer) {
  std::vector<std::string> files = {std::string(LUMORA_TEST_DATA) + "/langtools/edict-sample",
                                    std::string(LUMORA_TEST_DATA) + "/langtools/skk-sample"};
  for (const char* installed : {"/usr/share/skk/SKK-JISYO.L", "/usr/share/edict/edict"}) {
    if (fs::exists(installed)) files.push_back(installed);
  }
  const std::string prose = NormalizeLineEnds(ReadText(std::string(LUMORA_TEST_DATA) + "/prose-ja.txt"));
  for (TCodeKind code : {TCodeKind::Sjis, TCodeKind::Euc, TCodeKind::Jis83}) {
    const std::string name = std::string("prose-") + CodeNameOf(code) + ".txt";
    files.push_back(Write(name, EncodeText(prose, code, {}, TRawBytes::Report, nullptr)));
  }
  for (const auto& f : files) {
    const std::string classic = CodeOfFile(f, TDetectMode::Classic);
    EXPECT_NE(classic, "UTF") << f;
    EXPECT_EQ(CodeOfFile(f, TDetectMode::Utf8First), classic) << f;
  }
}

// Past the first few thousand characters the check only tests well-formedness,
// by blocks: it must agree with a plain validator on long texts with a fault
// anywhere, whole or fed in pieces.
// A validator a character at a time, with no fast path.
bool PlainValidUtf8(std::string_view s) {
  char32_t cp = 0;
  for (std::size_t i = 0, n; i < s.size(); i += n)
    if ((n = static_cast<unsigned char>(s[i]) < 0x80 ? 1 : WellFormedUtf8At(s, i, cp)) == 0) return false;
  return true;
}

TEST(Utf8Check, LongTextsAgreeWithAPlainValidator) {
  std::string base;
  for (int i = 0; i < 3000; ++i) base += i % 5 == 0 ? "Linux の設定、" : "名前はまだ無い。";
  std::mt19937 rng(517);
  for (int round = 0; round < 400; ++round) {
    std::string bytes = base;
    const int faults = round % 4;  // 0: left whole
    for (int k = 0; k < faults; ++k) {
      const std::size_t at = rng() % bytes.size();
      switch (rng() % 4) {
        case 0: bytes[at] = static_cast<char>(0x80 + rng() % 0x80); break;  // any high byte
        case 1: bytes.erase(at, 1); break;                                  // a character cut short
        case 2: bytes.insert(at, 1, static_cast<char>(0xED)); break;        // surrogate lead
        default: bytes[at] = static_cast<char>(rng() % 0x80); break;        // ASCII inside a character
      }
    }
    const bool valid = PlainValidUtf8(bytes);
    ASSERT_EQ(IsValidUtf8(bytes), valid) << round;
    TUtf8Check whole;
    whole.Feed(bytes);
    whole.Finish(true);
    ASSERT_EQ(whole.Valid(), valid) << round;
    TUtf8Check pieces;
    const std::size_t piece = 1 + rng() % 5000;
    for (std::size_t i = 0; i < bytes.size(); i += piece) pieces.Feed(std::string_view(bytes).substr(i, piece));
    pieces.Finish(true);
    ASSERT_EQ(pieces.Valid(), valid) << round;
    if (faults == 0) {
      EXPECT_TRUE(whole.LooksLikeText());
    }
  }
}

// The verdict weighed on the first characters of a text whose
// well-formedness is checked apart (block by block on every core, by the
// one-pass conversion) is the whole check's: faults anywhere, also just past
// where the verdict settles, a character cut short at the end, and texts
// whose verdict never settles.
TEST(Utf8Check, TheVerdictOfAWellFormedTextIsTheWholeChecks) {
  std::string base;
  for (int i = 0; i < 60000; ++i) base += i % 5 == 0 ? "Linux の設定、" : "名前はまだ無い。";
  std::string scatter;  // legacy bytes read as UTF-8: Latin letters and signs between one another
  for (int i = 0; i < 40000; ++i) scatter += "\xC3\x83\xC2\xA9 \xC3\xA2\xC2\x80";
  std::vector<std::string> texts{base, base.substr(0, base.size() - 1), "abc", std::string(700000, 'a') + "\xC3\xA9",
                                 scatter, base + scatter};
  std::mt19937 rng(2711);
  for (int round = 0; round < 48; ++round) {
    std::string bytes = base;
    // Half the faults in the first kilobytes, around where the verdict
    // settles, half anywhere.
    const std::size_t at = round % 2 ? rng() % bytes.size() : rng() % 12000;
    switch (round % 4) {
      case 0: bytes[at] = static_cast<char>(0x80 + rng() % 0x80); break;
      case 1: bytes.erase(at, 1); break;
      case 2: bytes.insert(at, 1, static_cast<char>(0xED)); break;
      default: bytes[at] = static_cast<char>(rng() % 0x80); break;
    }
    texts.push_back(bytes);
  }
  int yes = 0;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const bool want = IsUtf8Text(texts[k]);
    ASSERT_EQ(IsUtf8TextOfWellFormed(texts[k], IsValidUtf8(texts[k])), want) << k;
    yes += want;
  }
  EXPECT_GT(yes, 3);
  EXPECT_LT(yes, static_cast<int>(texts.size()) - 10);
}

// Characters of the project's own Japanese prose: the sample text and the
// manual's pages without their markup.
std::u32string ProjectProse() {
  std::string all = ReadText(std::string(LUMORA_TEST_DATA) + "/prose-ja.txt");
  for (const auto& e : fs::directory_iterator(std::string(LUMORA_TEST_DATA) + "/../../data/help")) {
    if (e.path().extension() != ".html") continue;
    const std::string page = ReadText(e.path().string());
    bool tag = false;
    for (char c : page) {
      if (c == '<') tag = true;
      else if (c == '>') tag = false;
      else if (!tag) all.push_back(c);
    }
  }
  return ToU32(all);
}

TEST(DetectSnippets, RandomLegacySnippetsAreNeverUtf8AndTheScorerIsNoWorse) {
  const std::u32string prose = ProjectProse();
  ASSERT_GT(prose.size(), 20000u);
  std::mt19937 rng(2049);
  for (int len : {8, 16, 32, 64, 256}) {
    std::uniform_int_distribution<std::size_t> at(0, prose.size() - len - 1);
    for (TCodeKind code : {TCodeKind::Sjis, TCodeKind::Euc, TCodeKind::Jis83}) {
      int tried = 0, rightAuto = 0, rightClassic = 0;
      while (tried < 1500) {
        const std::string text = FromU32(prose.substr(at(rng), len));
        TEncodeReport report;
        const std::string bytes = EncodeText(text, code, {}, TRawBytes::Report, &report);
        if (!report.ok() || CodePointCount(text) == text.size()) continue;  // ASCII is in no legacy code
        ++tried;
        const TDetection a = DetectBytes(bytes, bytes.size(), TDetectMode::Utf8First);
        const TDetection c = DetectBytes(bytes, bytes.size(), TDetectMode::Classic);
        ASSERT_NE(a.code, TCodeKind::Utf) << CodeNameOf(code) << ": " << text;
        // JIS is told by its escapes, whatever the mode.
        auto right = [&](TCodeKind k) { return k == code || (code == TCodeKind::Jis83 && k == TCodeKind::Jis78); };
        rightAuto += right(a.code);
        rightClassic += right(c.code);
      }
      EXPECT_GE(rightAuto, rightClassic) << len << " " << CodeNameOf(code);
      // nkf names 8-character snippets of EUC-JP prose right every time; the classic rule misses one in ten.
      if (code != TCodeKind::Jis83) {
        EXPECT_GE(rightAuto, tried * 99 / 100) << len << " " << CodeNameOf(code);
      }
    }
  }
}

}  // namespace
}  // namespace lumora
