// Document information: character, byte and line counts of the document and of
// the selection, and the message that shows them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumora {

struct TTextCounts {
  std::size_t Characters = 0;  // code points; a line break counts 2 (CR and LF)
  std::size_t Bytes = 0;       // code page 932 bytes
  std::size_t Kanji = 0;       // U+3005, U+3006, U+3590–U+F93F
  std::size_t Hiragana = 0;    // U+3041–U+309E
  std::size_t Katakana = 0;    // full-width, U+30A1–U+30FA
};

TTextCounts CountText(std::string_view text);

// Lines of a document text (lines joined with CR LF): a final line break ends
// the last line and opens none, and an empty text has no lines.
std::size_t DocumentLineCount(std::string_view text);

// The message, lines separated by a single CR. displayRows is the number of
// rows the editor shows with its word wrap.
std::string DocumentInfoMessage(std::string_view document, std::string_view selection, std::size_t displayRows);

}  // namespace lumora
