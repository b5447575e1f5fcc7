/*
 * Finds web and mail addresses in single lines, first with fixed sentences and then with a long
 * random line. The random test takes the result of FindLinks as the reference for FindLinksNear,
 * so it relies on the fixed cases to show that FindLinks itself is right.
 */
#include "editor/model/links.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace lumora::editor {
namespace {

// Cuts each link out of the line by its start and length, both in bytes. Kinds are appended to the
// vector without clearing it.
std::vector<std::string> Texts(std::string_view line, std::vector<LinkKind>* kinds = nullptr) {
  std::vector<std::string> out;
  for (const LinkRange& l : FindLinks(line)) {
    out.emplace_back(line.substr(l.start, l.length));
    if (kinds) kinds->push_back(l.kind);
  }
  return out;
}

TEST(FindLinks, UrlsAndMailAddressesInJapaneseText) {
  struct Case {
    const char* line;
    std::vector<std::string> links;
  } cases[] = {
      {"詳しくは http://example.com/a?b=1 を見てください。", {"http://example.com/a?b=1"}},
      {"「https://example.org/path」参照", {"https://example.org/path"}},
      {"See www.example.com.", {"www.example.com"}},
      {"(ftp://host/x)", {"ftp://host/x"}},
      {"https://en.wikipedia.org/wiki/Foo_(bar) ok", {"https://en.wikipedia.org/wiki/Foo_(bar)"}},
      {"連絡先：taro.yamada@example.co.jp まで", {"taro.yamada@example.co.jp"}},
      {"mailto:a@b.jp", {"mailto:a@b.jp"}},
      {"two http://a.jp and b@c.org.", {"http://a.jp", "b@c.org"}},
      {"not a link: http:// or a@b or @x.com or xwww.y", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Texts(c.line), c.links);
  }
  std::vector<LinkKind> kinds;
  Texts("http://a.jp b@c.org mailto:x@y.jp", &kinds);
  EXPECT_EQ(kinds, (std::vector<LinkKind>{LinkKind::Url, LinkKind::Mail, LinkKind::Mail}));
}

// Looking only near a range finds what a scan of the whole line finds there.
TEST(FindLinks, NearARangeAsInTheWholeLine) {
  const char* pieces[] = {"http://example.com/a?b=1", " ", "日本語", "taro.yamada@example.co.jp", "。",
                          "www.x.jp", "(", ")", "abc", "mailto:a@b.jp", ".", "@", "https://e.org/Foo_(bar)"};
  std::mt19937 rng(3);
  std::string line;
  while (line.size() < 20000) line += pieces[rng() % std::size(pieces)];
  const std::vector<LinkRange> all = FindLinks(line);
  ASSERT_GT(all.size(), 100u);
  for (int k = 0; k < 2000; ++k) {
    const std::size_t from = rng() % line.size();
    const std::size_t to = std::min(line.size(), from + rng() % 300);
    std::vector<LinkRange> expected;
    for (const LinkRange& l : all) {
      // Ranges are half-open. A link over bytes 10 to 19 overlaps 19..25 but not 20..25. An empty
      // range counts as a position, so 10..10 still finds that link.
      const bool overlaps = from < to ? l.start < to && l.start + l.length > from
                                      : l.start <= from && from < l.start + l.length;
      if (overlaps) expected.push_back(l);
    }
    ASSERT_EQ(FindLinksNear(line, from, to), expected) << from << ".." << to;
  }
}

}  // namespace
}  // namespace lumora::editor
