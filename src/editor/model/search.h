// The editor's own matcher for find and replace. It walks the document text
// (lines joined with CR LF) character by character, so a search string holding
// CR LF matches across line ends, and compares characters by a key that folds
// case and width as the options ask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/charfold.h"
#include "editor/model/textdocument.h"

namespace lumora::editor {

// The option set of a search. The search reads Forward, MatchCase, WholeWord,
// NoMatchZenkaku, IncludeCRLF and IncludeSpace; the other three steer the
// caller's replace loop and are carried unchanged.
using SearchOptions = std::uint16_t;
namespace SearchOption {
constexpr SearchOptions Forward = 1;
constexpr SearchOptions MatchCase = 2;
constexpr SearchOptions WholeWord = 4;
constexpr SearchOptions NoMatchZenkaku = 8;
constexpr SearchOptions ReplaceOne = 16;
constexpr SearchOptions ReplaceAll = 32;
constexpr SearchOptions ReplaceConfirm = 64;
constexpr SearchOptions IncludeCRLF = 128;
constexpr SearchOptions IncludeSpace = 256;
}  // namespace SearchOption

struct SearchHit {
  std::size_t offset = 0;  // UTF-8 offset into the document text
  std::size_t length = 0;  // bytes covered, skipped line ends and blanks included
  bool operator==(const SearchHit&) const = default;
};

class TextMatcher {
 public:
  TextMatcher(std::string_view pattern, SearchOptions options);

  bool Empty() const { return keys_.empty(); }
  // Whether this matcher searches for pattern with options (the flags a
  // search reads), so a caller can keep it for the next search.
  bool SameAs(std::string_view pattern, SearchOptions options) const;
  // The first hit that starts at or after from.
  std::optional<SearchHit> FindForward(const TextDocument& doc, std::size_t from) const;
  // The nearest hit that ends at or before point, so a hit just before the
  // current one is found even when folding makes it shorter than the string.
  std::optional<SearchHit> FindBackward(const TextDocument& doc, std::size_t point) const;
  // A hit that starts exactly at offset.
  std::optional<SearchHit> MatchAt(const TextDocument& doc, std::size_t offset) const;

 private:
  struct Reader;
  char32_t Key(char32_t c) const;
  // The length of a hit that starts at byte pos of the cursor's line (pos may
  // stand on the line's CR or LF), or nothing.
  std::optional<std::size_t> TryAt(TextDocument::LineCursor cur, std::size_t pos) const;

  std::string pattern_;
  SearchOptions options_;
  std::vector<char32_t> keys_;
  bool first_[256] = {};  // lead bytes that may start a hit
};

}  // namespace lumora::editor
