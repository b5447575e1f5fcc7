#include "editor/model/links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumora::editor {
namespace {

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

}  // namespace
}  // namespace lumora::editor
