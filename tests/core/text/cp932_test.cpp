#include "core/text/cp932.h"

#include <gtest/gtest.h>

#include "bytes.h"

#include <random>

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
