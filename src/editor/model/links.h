// Web addresses and mail addresses in a line of text, for the link marks and
// for opening the link under the mouse.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace lumora::editor {

enum class LinkKind { Url, Mail };

struct LinkRange {
  std::size_t start = 0;   // byte offset within the line
  std::size_t length = 0;
  LinkKind kind = LinkKind::Url;
  bool operator==(const LinkRange&) const = default;
};

// Addresses that start with a scheme (http://, https://, ftp://, file://,
// mailto:) or with "www.", and mail addresses local@domain.tld. Trailing
// sentence punctuation is not part of an address.
std::vector<LinkRange> FindLinks(std::string_view line);

// The links of FindLinks that overlap the bytes [from, to) of line, looking
// at the line only around that range (an address longer than kLinkReach may
// be cut), so that a line of megabytes costs what the range costs.
inline constexpr std::size_t kLinkReach = 2048;
std::vector<LinkRange> FindLinksNear(std::string_view line, std::size_t from, std::size_t to);

}  // namespace lumora::editor
