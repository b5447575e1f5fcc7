// Small text operations shared across the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// The text with its user-perceived characters (grapheme clusters: a base with
// its combining marks, an emoji with its modifiers) in reverse order; a CR LF
// pair stays one unit and stays CR LF.
std::string ReverseString(std::string_view s);

// Splits a line into fields at the delimiter: blanks and control characters
// around fields are skipped and also end an unquoted field; a field in double
// quotes may hold them, with "" standing for one quote; a delimiter at the very
// end adds an empty last field. With ';' it splits file-mask lists.
std::vector<std::string> SplitCommaList(std::string_view line, char delimiter = ',');

// The comma-text form of a list of fields: a field holding a comma, a double
// quote or any character up to U+0020 is put in double quotes with inner quotes
// doubled. SplitCommaList reads it back.
std::string JoinCommaText(const std::vector<std::string>& fields);
std::string QuoteCommaField(std::string_view field);

}  // namespace lumora
