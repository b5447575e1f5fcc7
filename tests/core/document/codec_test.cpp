#include "core/document/codec.h"

#include <gtest/gtest.h>

#include "bytes.h"
#include <iconv.h>

#include <fstream>
#include <random>
#include <sstream>

#include "core/text/utf8.h"

namespace lumora {
namespace {

using testing_support::Bytes;

// An independent converter to check ours against.
std::string Iconv(const std::string& in, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string out(in.size() * 4 + 16, '\0');
  char* ip = const_cast<char*>(in.data());
  char* op = out.data();
  std::size_t il = in.size(), ol = out.size();
  EXPECT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<std::size_t>(-1)) << from << "->" << to;
  iconv(cd, nullptr, nullptr, &op, &ol);
  iconv_close(cd);
  out.resize(out.size() - ol);
  return out;
}

std::string Prose() {
  std::ifstream in(std::string(LUMORA_TEST_DATA) + "/prose-ja.txt", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const TCodeKind kAllCodes[] = {TCodeKind::Sjis, TCodeKind::Jis83, TCodeKind::Euc, TCodeKind::Unicode,
                               TCodeKind::Utf};

TEST(Codec, AnyBytesComeBackUnchanged) {
  // Whatever a file holds, decoding and encoding in its own code gives it back.
  std::mt19937 rng(2049);
  const std::string pieces[] = {"\x1b$B", "\x1b(B", "\x1b(J", "\x1b$@", "\r\n", "\n", "\r", "\x8e", "\x8f",
                                "\xEF\xBB\xBF", "\x00\x00", "\xff\xfe", "\xd8\x3d", "\xf4\x8f\xb4\x80"};
  for (TCodeKind code : kAllCodes) {
    for (int round = 0; round < 3000; ++round) {
      std::string b;
      const int n = static_cast<int>(rng() % 24);
      for (int k = 0; k < n; ++k) {
        switch (rng() % 4) {
          case 0: b += pieces[rng() % std::size(pieces)]; break;
          case 1: b.push_back(static_cast<char>(0x21 + rng() % 0x5E)); break;
          default: b.push_back(static_cast<char>(rng() % 256)); break;
        }
      }
      TJisEscapes esc;
      const std::string text = DecodeBytes(b, code, &esc);
      ASSERT_TRUE(IsValidUtf8(text));
      TEncodeReport report;
      ASSERT_EQ(EncodeText(text, code, esc, TRawBytes::Keep, &report), b)
          << CodeNameOf(code) << " " << testing::PrintToString(b);
    }
  }
}

TEST(Codec, AgreesWithIconvOnProse) {
  const std::string prose = Prose();
  ASSERT_GT(prose.size(), 500u);
  struct Case {
    TCodeKind code;
    const char* iconvName;
  } cases[] = {{TCodeKind::Sjis, "CP932"}, {TCodeKind::Euc, "EUC-JP-MS"}, {TCodeKind::Utf, "UTF-8"},
               {TCodeKind::Unicode, "UTF-16LE"}};
  for (const auto& c : cases) {
    std::string text = prose;
    if (c.code == TCodeKind::Euc) {
      // iconv's EUC puts IBM extension kanji into JIS X 0212; ours uses their NEC
      // selected codes (checked below), so leave those two out here.
      for (const auto& [from, to] : {std::pair<std::string, std::string>{"髙", "高"}, {"﨑", "崎"}}) {
        for (std::size_t k; (k = text.find(from)) != std::string::npos;) text.replace(k, from.size(), to);
      }
    }
    const std::string theirs = Iconv(text, "UTF-8", c.iconvName);
    TEncodeReport report;
    EXPECT_EQ(EncodeText(text, c.code, TJisEscapes{}, TRawBytes::Keep, &report), theirs) << c.iconvName;
    EXPECT_TRUE(report.ok()) << c.iconvName;
    EXPECT_EQ(DecodeBytes(theirs, c.code), text) << c.iconvName;
  }
}

TEST(Codec, JisMatchesIso2022JpAndKeepsTheFilesEscapes) {
  const std::string text = "日本語のテキスト、English too.\n二行目「かぎ」\n";
  const std::string theirs = Iconv(text, "UTF-8", "ISO-2022-JP");  // uses ESC ( B
  TJisEscapes esc;
  EXPECT_EQ(DecodeBytes(theirs, TCodeKind::Jis83, &esc), text);
  EXPECT_EQ(esc.kanjiIn, "\x1b$B");
  EXPECT_EQ(esc.kanjiOut, "\x1b(B");
  EXPECT_EQ(EncodeText(text, TCodeKind::Jis83, esc, TRawBytes::Keep, nullptr), theirs);
  // A text from elsewhere gets the usual escapes.
  EXPECT_EQ(EncodeText("漢a", TCodeKind::Jis83, TJisEscapes{}, TRawBytes::Keep, nullptr), "\x1b$B4A\x1b(Ja");
}

TEST(Codec, IbmExtensionKanjiTravelAsNecSelectedInJisAndEuc) {
  // 髙 is FB FC in code page 932; EUC and JIS can only carry its NEC selected code EE E0.
  const std::string euc = EncodeText("髙", TCodeKind::Euc, TJisEscapes{}, TRawBytes::Keep, nullptr);
  EXPECT_EQ(euc, Bytes({0xFC, 0xE2}));
  EXPECT_EQ(DecodeBytes(euc, TCodeKind::Euc), "髙");
}

TEST(Codec, ReportsWhatTheTargetCannotHold) {
  struct Case {
    TCodeKind code;
    std::string text;
    std::size_t count;
    std::size_t firstOffset;
  } cases[] = {
      {TCodeKind::Sjis, "ab𠮷c😀", 2, 2},
      {TCodeKind::Euc, "a\xEE\x80\x80", 1, 1},  // user-defined area has no place in EUC
      {TCodeKind::Jis83, "漢ｶﾞｷ", 3, 3},        // half-width kana: ｶ, ﾞ, ｷ
      {TCodeKind::Utf, "𠮷😀", 0, std::string::npos},
      {TCodeKind::Unicode, "𠮷😀", 0, std::string::npos},
  };
  for (const auto& c : cases) {
    TEncodeReport report;
    EncodeText(c.text, c.code, TJisEscapes{}, TRawBytes::Keep, &report);
    EXPECT_EQ(report.count, c.count) << CodeNameOf(c.code);
    EXPECT_EQ(report.firstOffset, c.firstOffset) << CodeNameOf(c.code);
  }
  // Raw bytes going to another code are reported, not written as garbage.
  TEncodeReport report;
  const std::string text = "a" + Utf8Of(RawByteChar(0x85)) + "b";
  EXPECT_EQ(EncodeText(text, TCodeKind::Utf, TJisEscapes{}, TRawBytes::Report, &report), "a?b");
  EXPECT_EQ(report.count, 1u);
  EXPECT_EQ(EncodeText(text, TCodeKind::Sjis, TJisEscapes{}, TRawBytes::Keep, nullptr), "a\x85" "b");
}

TEST(Codec, LossyJisWritesHalfWidthKanaFullWidth) {
  TEncodeReport report;
  EXPECT_EQ(EncodeText("ｶﾞ", TCodeKind::Jis83, TJisEscapes{}, TRawBytes::Keep, &report), "\x1b$B%,\x1b(J");
  EXPECT_EQ(report.count, 2u);
}

TEST(Codec, NormalizeLineEnds) {
  EXPECT_EQ(NormalizeLineEnds("a\nb\rc\r\nd"), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(NormalizeLineEnds("\r\n\n\r"), "\r\n\r\n\r\n");
  EXPECT_EQ(NormalizeLineEnds("none"), "none");
}

}  // namespace
}  // namespace lumora
