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

}  // namespace lumora::editor
