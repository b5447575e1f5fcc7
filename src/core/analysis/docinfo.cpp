/*
 * Counts characters, code page 932 bytes and kinds of Japanese script, and formats the counts as a
 * message for display. DocumentInfoMessage runs CountText over the document and over the selection
 * separately, and takes the line count from the document alone. Nothing is kept between calls.
 */
#include "core/analysis/docinfo.h"

#include <charconv>

#include "core/text/charclass.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {

TTextCounts CountText(std::string_view text) {
  TTextCounts c;
  std::size_t i = 0;
  while (i < text.size()) {
    // NextCodePoint moves i past the character it returns, which is what ends the loop.
    const char32_t ch = NextCodePoint(text, i);
    ++c.Characters;
    c.Bytes += static_cast<std::size_t>(Cp932Width(ch));
    if (CharClassOf(ch) == ccKanji) {
      // The word-break engine's kanji: every Han ideograph, 𠮷 included, counts once.
      ++c.Kanji;
    } else if (ch >= 0x3041 && ch <= 0x309E) {
      ++c.Hiragana;
    } else if (ch >= 0x30A1 && ch <= 0x30FA) {
      // Half-width katakana and the long vowel mark ー (U+30FC) lie outside this range, so they do
      // not count here.
      ++c.Katakana;
    }
  }
  return c;
}

std::size_t DocumentLineCount(std::string_view text) {
  if (text.empty()) return 0;
  std::size_t breaks = 0;
  // Only complete CR LF pairs count. "a\r\nb" has one break and gives 2 lines; "a\r\n" has one
  // break too, but ends with it and gives 1.
  for (std::size_t p = text.find("\r\n"); p != std::string_view::npos; p = text.find("\r\n", p + 2)) ++breaks;
  const bool endsWithBreak = text.size() >= 2 && text.substr(text.size() - 2) == "\r\n";
  return endsWithBreak ? breaks : breaks + 1;
}

std::string DocumentInfoMessage(std::string_view document, std::string_view selection, std::size_t displayRows) {
  const TTextCounts d = CountText(document);
  const TTextCounts s = CountText(selection);
  const auto n = [](std::size_t v) { return std::to_string(v); };
  std::string m;
  m += "【文章情報】\r";
  m += "総文字数=" + n(d.Characters) + "文字\r";
  m += "バイト数（半角文字数）=" + n(d.Bytes) + "バイト（文字）\r";
  m += "改行数（本文）=" + n(DocumentLineCount(document)) + "\r";
  m += "改行数（ワードラップしたエディタ上）=" + n(displayRows) + "\r";
  m += "漢字=" + n(d.Kanji) + "\r";
  m += "ひらがな=" + n(d.Hiragana) + "\r";
  m += "全角カタカナ=" + n(d.Katakana) + "\r";
  m += "\r";
  m += "【選択範囲の情報】：\r";
  m += "総文字数=" + n(s.Characters) + "文字\r";
  m += "バイト数（半角文字数）=" + n(s.Bytes) + "バイト（文字）\r";
  m += "漢字=" + n(s.Kanji) + "\r";
  m += "ひらがな=" + n(s.Hiragana) + "\r";
  m += "全角カタカナ=" + n(s.Katakana) + "\r";
  // The share is one of bytes, not characters, and is left out for an empty document, where it
  // would divide by zero.
  if (d.Bytes > 0) {
    // "%3.2f" without the locale's decimal separator: two decimals, at least
    // three characters.
    char share[64];
    const double v = static_cast<double>(s.Bytes) / static_cast<double>(d.Bytes) * 100.0;
    const auto r = std::to_chars(share, share + sizeof share, v, std::chars_format::fixed, 2);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    std::string text(share, r.ptr);
    if (text.size() < 3) text.insert(0, 3 - text.size(), ' ');
    m += "全体に対する割合=";
    m += text;
    m += "％";
  }
  return m;
}

}  // namespace lumora
