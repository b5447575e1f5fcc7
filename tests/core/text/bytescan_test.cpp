#include "core/text/bytescan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace lumora {
namespace {

// Every scan against the plain answer, on texts whose lengths and hit places
// fall on every side of the sixteen-byte steps.
TEST(ByteScan, EveryScanGivesThePlainAnswer) {
  std::mt19937 random(16);
  const std::string alphabet = "ab\r\n <&>\"' \t\f\x01\xE3\x83\xAC\xBC";
  for (int round = 0; round < 20000; ++round) {
    std::string s;
    for (int k = static_cast<int>(random() % 70); k > 0; --k) s += alphabet[random() % alphabet.size()];
    const std::size_t from = random() % (s.size() + 1);
    const std::string_view v(s);
    std::size_t lf = 0, ends = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      lf += s[i] == '\n';
      ends += s[i] == '\n' || (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n'));
    }
    ASSERT_EQ(CountByte(v, '\n'), lf) << s;
    ASSERT_EQ(CountLineEnds(v, 0, s.size()), ends) << s;
    // A range that ends before a CR looks on at the byte after it.
    const std::size_t to = from + (s.size() - from) / 2;
    std::size_t part = 0;
    for (std::size_t i = from; i < to; ++i)
      part += s[i] == '\n' || (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n'));
    ASSERT_EQ(CountLineEnds(v, from, to), part) << s;
    const auto first = [&](auto fits) {
      for (std::size_t i = from; i < s.size(); ++i)
        if (fits(static_cast<unsigned char>(s[i]))) return i;
      return s.size();
    };
    ASSERT_EQ(FindEitherByte(v, from, '<', '&'), first([](unsigned char c) { return c == '<' || c == '&'; })) << s;
    ASSERT_EQ(FindByteAtMost(v, from, ' '), first([](unsigned char c) { return c <= ' '; })) << s;
    ASSERT_EQ(FindByteAtLeast(v, from, 0x80), first([](unsigned char c) { return c >= 0x80; })) << s;
    // Needles cut from the text itself, and from elsewhere.
    const std::size_t at = random() % (s.size() + 1);
    const std::string needle = round % 3 ? s.substr(at, random() % 20) : std::string("\xE3\x83\xAC\xE3\x83\xBC");
    ASSERT_EQ(FindBytes(v, needle, from), v.find(needle, from)) << s << " / " << needle;
  }
  EXPECT_EQ(FindBytes("aaaaaaaaaaaaaaaaaaaaaaab", "aab"), 21u);
  EXPECT_EQ(FindBytes("ab", "abc"), std::string_view::npos);
}

}  // namespace
}  // namespace lumora
