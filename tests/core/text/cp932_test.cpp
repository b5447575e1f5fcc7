#include "core/text/cp932.h"

#include <gtest/gtest.h>

#include "bytes.h"
#include "code_tables.h"

#include <cstdio>
#include <random>
#include <set>

#include "core/text/utf8.h"

namespace lumora {
namespace {

using testing_support::Bytes;

TEST(Cp932, KnownMappings) {
  struct Case {
    std::string sjis;
    std::string utf8;
  } cases[] = {
      {"abc\\~", "abc\\~"},
      {Bytes({0x82, 0xA0}), "あ"},
      {Bytes({0x81, 0x5F}), "＼"},
      {Bytes({0x81, 0x60}), "～"},
      {Bytes({0x81, 0x7C}), "－"},
      {Bytes({0xB1, 0xDE}), "ｱﾞ"},
      {Bytes({0x87, 0x40}), "①"},
      {Bytes({0xFB, 0xFC}), "髙"},
      {Bytes({0xF0, 0x40}), "\xEE\x80\x80"},  // user-defined area: U+E000
      {Bytes({'a', 0x00, 0x82, 0xA0}), std::string("a\0あ", 5)},  // NUL is the character U+0000
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8);
    EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis);
  }
}

TEST(Cp932, BytesThatDoNotDecodeAreKept) {
  struct Case {
    std::string sjis;
    std::u32string chars;
  } cases[] = {
      // lone lead byte before a line end, and at the end
      {Bytes({0x82, 0x0A, 0x82}), {RawByteChar(0x82), U'\n', RawByteChar(0x82)}},
      // single bytes without a character
      {Bytes({0x80, 0xA0, 0xFD, 0xFF}), {RawByteChar(0x80), RawByteChar(0xA0), RawByteChar(0xFD), RawByteChar(0xFF)}},
      // a well-formed but unassigned pair
      {Bytes({0x85, 0x40}), {RawByteChar(0x85), RawByteChar(0x40)}},
      // a duplicate that Windows writes as FA5C (纊): kept so the file comes back the same
      {Bytes({0xED, 0x40}), {RawByteChar(0xED), RawByteChar(0x40)}},
      // NEC row 13 ≒ duplicates row 2's 0x81E0
      {Bytes({0x87, 0x90}), {RawByteChar(0x87), RawByteChar(0x90)}},
  };
  for (const auto& c : cases) {
    const std::string text = SjisToUtf8(c.sjis);
    EXPECT_EQ(ToU32(text), c.chars);
    EXPECT_EQ(Utf8ToSjis(text), c.sjis);
  }
}

TEST(Cp932, AnyBytesSurviveDecodeAndEncode) {
  std::mt19937 rng(932);
  for (int round = 0; round < 2000; ++round) {
    std::string b(rng() % 64, '\0');
    for (auto& ch : b) ch = static_cast<char>(rng() % 3 ? 0x80 + rng() % 0x80 : rng() % 0x80);
    const std::string text = SjisToUtf8(b);
    ASSERT_TRUE(IsValidUtf8(text));
    TEncodeReport report;
    ASSERT_EQ(Utf8ToSjis(text, &report), b);
    ASSERT_TRUE(report.ok());
  }
}

// Both ways convert a character at a time; the whole-text loops take runs of
// ASCII 16 bytes at a time. Texts of runs of every length ending anywhere in
// a block, beside two-byte and half-width characters, bytes that do not
// decode, NUL and a lead byte at the very end, must convert as their
// characters do one by one.
TEST(Cp932, RunsOfAsciiConvertAsTheirCharactersOneByOne) {
  const std::string neighbours[] = {Bytes({0x82, 0xA0}), Bytes({0xB1}), Bytes({0x80}), Bytes({0xED, 0x40}),
                                    Bytes({0x82, 0x0A}), std::string(1, '\0'), "\r\n", Bytes({0x87, 0x40})};
  std::mt19937 rng(1616);
  std::vector<std::string> texts;
  for (std::size_t run = 0; run <= 40; ++run) {
    for (const std::string& n : neighbours) {
      const std::string ascii = std::string(run, 'a') + std::string(run % 7, 'Z');
      texts.push_back(ascii + n + ascii + Bytes({0x82}));
      texts.push_back(n + ascii + n);
    }
  }
  for (int round = 0; round < 300; ++round) {
    std::string t;
    while (t.size() < 1500) {
      if (rng() % 2) t += std::string(rng() % 40, static_cast<char>('A' + rng() % 26));
      else t += neighbours[rng() % std::size(neighbours)];
    }
    texts.push_back(t);
  }
  for (const std::string& b : texts) {
    std::string oneByOne;
    std::vector<std::string> units;
    for (std::size_t i = 0; i < b.size();) {
      const auto c = static_cast<unsigned char>(b[i]);
      const std::size_t len =
          i + 1 < b.size() && cp932::IsLeadByte(c) && cp932::IsTrailByte(static_cast<unsigned char>(b[i + 1])) ? 2 : 1;
      units.push_back(SjisToUtf8(b.substr(i, len)));
      oneByOne += units.back();
      i += len;
    }
    const std::string text = SjisToUtf8(b);
    ASSERT_EQ(text, oneByOne) << b.size();
    std::string back;
    for (const std::string& u : units) back += Utf8ToSjis(u);
    ASSERT_EQ(Utf8ToSjis(text), back);
    ASSERT_EQ(back, b);
    // The same text with characters that have no code: counted and written
    // as one by one, wherever the runs end.
    const std::string lossy = "\xF0\x9F\x98\x80" + text + "\xE2\x82\xAC" + text;
    TEncodeReport whole, parts;
    const std::string got = Utf8ToSjis(lossy, &whole, false);
    std::string want;
    for (std::size_t i = 0; i < lossy.size();) {
      const std::size_t from = i;
      NextCodePoint(lossy, i);
      TEncodeReport one;
      want += Utf8ToSjis(lossy.substr(from, i - from), &one, false);
      parts.Merge(one, from);
    }
    ASSERT_EQ(got, want);
    EXPECT_EQ(whole.count, parts.count);
    EXPECT_EQ(whole.firstOffset, parts.firstOffset);
  }
}

TEST(Cp932, EveryAssignedCodeRoundTrips) {
  int assigned = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!cp932::IsLeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string b = Bytes({lead, trail});
      const std::uint32_t cp = cp932::DecodePair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
      if (cp == cp932::kNoCode) continue;
      ++assigned;
      ASSERT_EQ(Utf8ToSjis(SjisToUtf8(b)), b);
      // The canonical code of the character decodes to it again.
      const std::uint32_t code = cp932::Encode(cp);
      ASSERT_NE(code, cp932::kNoCode);
      EXPECT_EQ(cp932::DecodePair(static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code)), cp);
    }
  }
  EXPECT_GT(assigned, 7000);  // JIS X 0208, NEC and IBM rows, user-defined area
}

std::string Hex(unsigned v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, v);
  return buf;
}

TEST(Cp932, AgreesWithAnIndependentTable) {
  // Our table is read from glibc's iconv; this one from Python's cp932 codec.
  // Every code is decoded and every character encoded, and where the two
  // differ the difference is listed here.
  const testing_support::TCodeTable theirs = testing_support::ReadCodeTable("cp932-table.txt");
  ASSERT_EQ(theirs.rows.size(), 60u);
  std::vector<std::string> differences;
  std::set<char32_t> ibmKanji;
  int assigned = 0;
  auto compare = [&](unsigned code, std::uint32_t ours, char32_t their) {
    const std::uint32_t t = their == testing_support::kNoCharacter ? cp932::kNoCode : their;
    if (ours != t) {
      differences.push_back(Hex(code, code > 0xFF ? 4 : 2) + " decodes to " +
                            (ours == cp932::kNoCode ? "nothing" : "U+" + Hex(ours, 4)) + ", theirs " +
                            (t == cp932::kNoCode ? "nothing" : "U+" + Hex(t, 4)));
    }
    if (t == cp932::kNoCode) return;
    ++assigned;
    const auto w = theirs.written.find(code);
    const unsigned writes = w == theirs.written.end() ? code : w->second;
    const std::uint32_t ourCode = cp932::Encode(their);
    if (ourCode >= 0xFA40 && ourCode <= 0xFC4B && writes >= 0xED40 && writes <= 0xEEFC) {
      // An IBM extension kanji: Windows (and so our table) writes its IBM code,
      // Python's codec the NEC selected one. Both decode to it either way.
      ibmKanji.insert(their);
    } else if (ourCode != writes) {
      differences.push_back("U+" + Hex(their, 4) + " encodes to " + Hex(cp932::Encode(their), 4) + ", theirs " +
                            Hex(writes, 4));
    }
  };
  for (unsigned b = 0; b < 0x100; ++b) {
    if (cp932::IsLeadByte(static_cast<unsigned char>(b))) continue;
    char32_t their = b < 0x80 ? b : (b >= 0xA1 && b <= 0xDF ? 0xFF61 + (b - 0xA1) : testing_support::kNoCharacter);
    if (const auto s = theirs.singles.find(b); s != theirs.singles.end()) their = s->second;
    compare(b, cp932::DecodeSingle(static_cast<unsigned char>(b)), their);
  }
  for (const auto& [lead, row] : theirs.rows) {
    ASSERT_EQ(row.size(), 188u) << Hex(lead, 2);
    std::size_t k = 0;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      compare(lead << 8 | trail, cp932::DecodePair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)),
              row[k++]);
    }
  }
  EXPECT_EQ(assigned, 9604 + 128 + 63 + 5);  // pairs, ASCII, half-width katakana, their five extra singles
  EXPECT_EQ(ibmKanji.size(), 373u);
  // Python gives the five single bytes without a character in code page 932
  // characters of its own; we keep them as bytes and write them back as such.
  const std::vector<std::string> known = {
      "80 decodes to nothing, theirs U+0080", "U+0080 encodes to FFFFFFFF, theirs 0080",
      "A0 decodes to nothing, theirs U+F8F0", "U+F8F0 encodes to FFFFFFFF, theirs 00A0",
      "FD decodes to nothing, theirs U+F8F1", "U+F8F1 encodes to FFFFFFFF, theirs 00FD",
      "FE decodes to nothing, theirs U+F8F2", "U+F8F2 encodes to FFFFFFFF, theirs 00FE",
      "FF decodes to nothing, theirs U+F8F3", "U+F8F3 encodes to FFFFFFFF, theirs 00FF",
  };
  EXPECT_EQ(differences, known);
}

TEST(Cp932, DuplicatesEncodeTheWayWindowsDoes) {
  EXPECT_EQ(cp932::Encode(U'≒'), 0x81E0u);
  EXPECT_EQ(cp932::Encode(U'∵'), 0x81E6u);
  EXPECT_EQ(cp932::Encode(U'Ⅰ'), 0x8754u);
  EXPECT_EQ(cp932::Encode(U'纊'), 0xFA5Cu);
  EXPECT_EQ(cp932::Encode(U'￢'), 0x81CAu);
  EXPECT_EQ(cp932::NecSelectedCode(U'纊'), 0xED40u);
  EXPECT_EQ(cp932::NecSelectedCode(U'あ'), cp932::kNoCode);
}

TEST(Cp932, ReportsWhatItCannotHold) {
  TEncodeReport report;
  const std::string out = Utf8ToSjis("a𠮷bé〜", &report);
  // 〜 (WAVE DASH) is the same JIS character as ～ and goes to 0x8160.
  EXPECT_EQ(out, "a?b?" + Bytes({0x81, 0x60}));
  EXPECT_EQ(report.count, 2u);
  EXPECT_EQ(report.firstOffset, 1u);
  EXPECT_EQ(report.firstChar, U'𠮷');
}

TEST(Cp932, Widths) {
  struct Case {
    const char* text;
    std::size_t width;
  } cases[] = {
      {"a", 1},  {"ｱ", 1},  {"ﾞ", 1},  {"あ", 2},      {"漢", 2},  {"①", 2},       {"～", 2},
      {"𠮷", 2}, {"é", 1},  {"〜", 2}, {"😀", 2},      {"\t", 1},  {"ab漢字ｶﾅ", 8}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp932Width(c.text), c.width) << c.text;
  EXPECT_EQ(Cp932Width(RawByteChar(0x81)), 1);
}

}  // namespace
}  // namespace lumora
