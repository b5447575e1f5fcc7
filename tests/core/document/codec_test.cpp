#include "core/document/codec.h"

#include <gtest/gtest.h>

#include "bytes.h"
#include "code_tables.h"
#include <iconv.h>

#include <cstdio>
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

TEST(Codec, ACharacterCutDecodesLikeTheWhole) {
  // Whatever follows the bytes, decoding up to the cut and on from it gives
  // what decoding everything at once gives, and no CR LF is split.
  std::mt19937 rng(4096);
  const std::string pieces[] = {"\r\n", "\r", "\x8e", "\x8f", "\xEF\xBB\xBF", "\xe3\x81\x82", "\x82\xa0", "\xb4\xc1",
                                "\xf0\x9f\x98\x80", "\x81", " "};
  auto randomBytes = [&](int n) {
    std::string b;
    for (int k = 0; k < n; ++k) {
      if (rng() % 3 == 0) b += pieces[rng() % std::size(pieces)];
      else b.push_back(static_cast<char>(rng() % 3 ? 0x80 + rng() % 0x80 : 0x21 + rng() % 0x5E));
    }
    return b;
  };
  for (TCodeKind code : {TCodeKind::Sjis, TCodeKind::Euc, TCodeKind::Utf}) {
    int cuts = 0;
    for (int round = 0; round < 4000; ++round) {
      const std::string b = randomBytes(static_cast<int>(rng() % 40));
      const std::size_t from = b.empty() ? 0 : rng() % b.size();
      const std::size_t cut = CharacterCut(b, from, code);
      if (cut == 0) continue;
      ++cuts;
      ASSERT_GT(cut, from);
      ASSERT_LE(cut, b.size());
      ASSERT_FALSE(b[cut - 1] == '\r' && (cut == b.size() || b[cut] == '\n')) << testing::PrintToString(b);
      const std::string tail = randomBytes(3);
      ASSERT_EQ(DecodeBytes(b.substr(0, cut), code) + DecodeBytes(b.substr(cut) + tail, code),
                DecodeBytes(b + tail, code))
          << CodeNameOf(code) << " " << testing::PrintToString(b) << " cut " << cut;
    }
    EXPECT_GT(cuts, 2000) << CodeNameOf(code);
  }
  EXPECT_EQ(CharacterCut("ab\x1b$B", 0, TCodeKind::Jis83), 0u);  // codes with a shift state are never cut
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

std::string Cell(unsigned j1, unsigned j2) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X", j1, j2);
  return buf;
}

std::string Named(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

TEST(Codec, EucAndJisAgreeWithAnIndependentTable) {
  // Every cell of the 94x94 set, decoded and encoded in EUC-JP and ISO-2022-JP,
  // against Python's euc_jp and iso2022_jp codecs (which agree on every cell).
  // Theirs follow JIS X 0208 as published; ours follow Microsoft's code page 932
  // through the arithmetic of the Shift_JIS definition. Where they part, the
  // difference is listed.
  const testing_support::TCodeTable theirs = testing_support::ReadCodeTable("jisx0208-table.txt");
  ASSERT_EQ(theirs.rows.size(), 94u);
  std::vector<std::string> differences;
  int rowThirteen = 0, necSelected = 0, same = 0;
  for (const auto& [j1, row] : theirs.rows) {
    ASSERT_EQ(row.size(), 94u);
    for (unsigned j2 = 0x21; j2 <= 0x7E; ++j2) {
      const char32_t their = row[j2 - 0x21];
      const std::string euc = Bytes({static_cast<int>(j1 | 0x80), static_cast<int>(j2 | 0x80)});
      const std::string jis = "\x1b$B" + Bytes({static_cast<int>(j1), static_cast<int>(j2)}) + "\x1b(J";
      const std::u32string fromEuc = ToU32(DecodeBytes(euc, TCodeKind::Euc));
      const std::u32string fromJis = ToU32(DecodeBytes(jis, TCodeKind::Jis83));
      const char32_t ours = fromEuc.size() == 1 && !IsRawByte(fromEuc[0]) ? fromEuc[0] : testing_support::kNoCharacter;
      if (fromJis != (ours == testing_support::kNoCharacter ? fromJis : std::u32string(1, ours))) {
        differences.push_back(Cell(j1, j2) + ": JIS and EUC decode differently");
      }
      if (ours != testing_support::kNoCharacter) {
        // What we read, we write back the same in both codes.
        const std::string utf8 = Utf8Of(ours);
        if (EncodeText(utf8, TCodeKind::Euc, TJisEscapes{}, TRawBytes::Keep, nullptr) != euc ||
            EncodeText(utf8, TCodeKind::Jis83, TJisEscapes{}, TRawBytes::Keep, nullptr) != jis) {
          differences.push_back(Cell(j1, j2) + ": " + Named(ours) + " is not written back the same");
        }
      }
      if (their != testing_support::kNoCharacter &&
          EncodeText(Utf8Of(their), TCodeKind::Euc, TJisEscapes{}, TRawBytes::Keep, nullptr) != euc) {
        differences.push_back(Cell(j1, j2) + ": theirs " + Named(their) + " is written elsewhere");
      }
      if (ours == their) {
        same += ours != testing_support::kNoCharacter;
        continue;
      }
      if (their == testing_support::kNoCharacter && j1 == 0x2D) {
        ++rowThirteen;  // NEC special characters, not in JIS X 0208
      } else if (their == testing_support::kNoCharacter && j1 >= 0x79 && j1 <= 0x7C) {
        ++necSelected;  // NEC selected IBM extension kanji, not in JIS X 0208
      } else {
        differences.push_back(Cell(j1, j2) + ": ours " +
                              (ours == testing_support::kNoCharacter ? std::string("nothing") : Named(ours)) +
                              ", theirs " + Named(their));
      }
    }
  }
  // Both read the seven characters that JIS X 0208 tables and Microsoft map
  // differently (EM DASH agrees here) as the same cell, and write both forms
  // there; only the character read differs.
  const std::vector<std::string> known = {
      "2141: ours U+FF5E, theirs U+301C", "2142: ours U+2225, theirs U+2016", "215D: ours U+FF0D, theirs U+2212",
      "2171: ours U+FFE0, theirs U+00A2", "2172: ours U+FFE1, theirs U+00A3", "224C: ours U+FFE2, theirs U+00AC",
  };
  EXPECT_EQ(differences, known);
  EXPECT_EQ(same, 6879 - 6);
  // Beyond JIS X 0208 we also read NEC's row 13 (but for the nine characters
  // that code page 932 writes in row 2) and the NEC selected IBM extension
  // kanji of rows 89 to 92 (but for ￢, written as 0x81CA).
  EXPECT_EQ(rowThirteen, 83 - 9);
  EXPECT_EQ(necSelected, 374 - 1);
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
      {TCodeKind::Jis83, "漢ｶﾞｷ¥", 1, 12},      // only ¥ is lost; the kana change form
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
  EXPECT_EQ(EncodeText("ｶﾞｷ¥¥", TCodeKind::Jis83, TJisEscapes{}, TRawBytes::Keep, &report),
            "\x1b$B%,%-\x1b(J??");
  EXPECT_EQ(report.widened, 3u);  // ｶ, ﾞ and ｷ, written as ガキ
  EXPECT_EQ(report.count, 2u);
  EXPECT_EQ(report.named, std::vector<char32_t>{U'¥'});
}

TEST(Codec, NormalizeLineEnds) {
  EXPECT_EQ(NormalizeLineEnds("a\nb\rc\r\nd"), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(NormalizeLineEnds("\r\n\n\r"), "\r\n\r\n\r\n");
  EXPECT_EQ(NormalizeLineEnds("none"), "none");
}

}  // namespace
}  // namespace lumora
