/*
 * Converts between text and the percent-encoded form of its code page 932 bytes. Both directions
 * get a character's code from SjisCodeOf and treat characters without one separately. The line
 * functions apply this to each line of a selection; they encode with Keep, so that decoding can
 * restore such characters.
 */
#include "core/langtools/urlcode.h"

#include <cstdint>

#include "core/commands/conversions.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {

namespace {

bool IsUrlSafe(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '@' || b == '!' ||
         b == '$' || b == '\'' || b == '(' || b == ')' || b == '*' || b == '-' || b == '.' || b == '_';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code page 932 code of c (a kept raw byte is its byte), or kNoCode.
std::uint32_t SjisCodeOf(char32_t c) { return IsRawByte(c) ? RawByteValue(c) : cp932::Encode(c); }

}  // namespace

std::string HttpEncodeSjis(std::string_view text, TUnmappedChars unmapped) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() * 3);
  auto putByte = [&](unsigned char b) {
    if (IsUrlSafe(b)) {
      out.push_back(static_cast<char>(b));
    } else if (b == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    }
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    const std::uint32_t code = SjisCodeOf(NextCodePoint(text, i));
    if (code == cp932::kNoCode) {
      if (unmapped == TUnmappedChars::Keep) {
        // Written unescaped; the decoder passes such a character through as itself.
        out.append(text.substr(start, i - start));
      } else {
        for (std::size_t k = start; k < i; ++k) putByte(static_cast<unsigned char>(text[k]));
      }
    } else if (code > 0xFF) {
      // The trail byte is judged alone and may be a plain letter: ア is 83 41 and becomes "%83A".
      putByte(static_cast<unsigned char>(code >> 8));
      putByte(static_cast<unsigned char>(code & 0xFF));
    } else {
      putByte(static_cast<unsigned char>(code));
    }
  }
  return out;
}

std::optional<std::string> HttpDecodeSjis(std::string_view text) {
  std::string out;
  // Collected across escapes and plain characters, because one character may be spread over both:
  // in "%83A" the lead byte is escaped and the trail byte is the letter A.
  std::string bytes;  // Shift_JIS bytes not yet decoded
  auto flush = [&] {
    out += SjisToUtf8(bytes);
    bytes.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '+') {
      bytes.push_back(' ');
      ++i;
    } else if (c == '%') {
      // Tested before the digits, so "100%%" gives "100%" and does not fail as a bad escape.
      if (i + 1 < text.size() && text[i + 1] == '%') {
        bytes.push_back('%');
        i += 2;
        continue;
      }
      // One broken escape rejects the whole text; what was decoded so far is not returned.
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes.push_back(static_cast<char>(hi * 16 + lo));
      i += 3;
    } else {
      const std::size_t start = i;
      const std::uint32_t code = SjisCodeOf(NextCodePoint(text, i));
      if (code == cp932::kNoCode) {
        // Never a Shift_JIS byte: the character stands for itself.
        flush();
        // The pending bytes were flushed first, which keeps the text before this character ahead
        // of it.
        out.append(text.substr(start, i - start));
      } else if (code > 0xFF) {
        bytes.push_back(static_cast<char>(code >> 8));
        bytes.push_back(static_cast<char>(code & 0xFF));
      } else {
        bytes.push_back(static_cast<char>(code));
      }
    }
  }
  // Decodes the bytes gathered since the last flush; for most text this is the entire result.
  flush();
  return out;
}

std::string HttpEncodeLines(std::string_view selected) {
  std::string out;
  for (std::string_view line : SelectionLines(selected)) out += HttpEncodeSjis(line, TUnmappedChars::Keep) + "\r\n";
  return out;
}

std::string HttpDecodeLines(std::string_view selected) {
  std::string out;
  for (std::string_view line : SelectionLines(selected)) {
    const auto decoded = HttpDecodeSjis(line);
    // A failure affects its own line alone; the other lines are still decoded.
    out += decoded ? *decoded : std::string(line);
    out += "\r\n";
  }
  return out;
}

}  // namespace lumora
