// URL encoding of text as its Shift_JIS bytes, the way Japanese web forms of
// the code page 932 world expect it: the search-engine URLs and the two
// selection commands of the code panel.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// What the encoder writes for a character that code page 932 cannot hold.
enum class TUnmappedChars {
  Utf8Bytes,  // its UTF-8 bytes, percent-encoded: the result is plain ASCII (URLs for a browser)
  Keep,       // the character itself: HttpDecodeSjis gives the text back exactly (editing)
};

// Percent-encodes the Shift_JIS bytes of text: letters, digits and
// @ ! $ ' ( ) * - . _ stay, a space becomes "+", every other byte "%" and two
// lower-case hexadecimal digits. A kept raw byte (see kRawByteBase) is that byte.
std::string HttpEncodeSjis(std::string_view text, TUnmappedChars unmapped = TUnmappedChars::Utf8Bytes);

// The reverse: "+" is a space, "%%" a percent sign, "%" and two hexadecimal
// digits (either case) that byte; every other character stands for its own
// Shift_JIS bytes, and one that code page 932 cannot hold for itself. The bytes
// are read as Shift_JIS; bytes that do not decode are kept (kRawByteBase), so
// nothing is lost. Nothing when a "%" is followed by fewer than two characters
// or by one that is not a hexadecimal digit.
std::optional<std::string> HttpDecodeSjis(std::string_view text);

// The two selection commands: each line of the selection (SelectionLines)
// encoded, characters outside code page 932 kept, or decoded, a line that does
// not decode left as it was; every line followed by CR LF. "" for an empty text.
std::string HttpEncodeLines(std::string_view selected);
std::string HttpDecodeLines(std::string_view selected);

}  // namespace lumora
