// Character classes of the word-break engine, by code point. Document
// information and the text conversions classify characters the same way.
#pragma once

namespace lumora {

enum TCharClass : int {
  ccLower = 3,
  ccUpper = 4,
  ccKatakana = 8,
  ccHiragana = 9,
  ccKanji = 10,
  ccLongMark = 11,
  ccDigit = 12,
  ccEnd = 101,
  ccSpace = 102,
  ccSymbol = 105,
  ccHyphen = 106,
  ccMiddleDot = 107,
  ccComma = 113,
  ccColon = 114,
  ccApostrophe = 115,
  ccPeriod = 116,
};

// Class of one character. Characters that code page 932 holds in one byte are
// classed by that byte (half-width katakana U+FF66–U+FF9F as katakana, U+FF65 as
// a middle dot); all others by their code point.
inline TCharClass CharClassOf(char32_t c) {
  if (c < 0x80) {
    if (c >= 'a' && c <= 'z') return ccLower;
    if (c >= 'A' && c <= 'Z') return ccUpper;
    if (c >= '0' && c <= '9') return ccDigit;
    switch (c) {
      case ' ': return ccSpace;
      case '-': return ccHyphen;
      case ',': return ccComma;
      case ':': return ccColon;
      case '\'': return ccApostrophe;
      case '.': return ccPeriod;
      default: return ccSymbol;
    }
  }
  if (c >= 0xFF66 && c <= 0xFF9F) return ccKatakana;
  if (c == 0xFF65) return ccMiddleDot;
  if (c >= 0x30A1 && c <= 0x30FA) return ccKatakana;
  if ((c >= 0x3041 && c <= 0x309E) || c == 0x30FD || c == 0x30FE) return ccHiragana;
  if (c == 0x3005 || c == 0x3006 || (c >= 0x3590 && c <= 0xF93F)) return ccKanji;
  switch (c) {
    case 0x30FC: return ccLongMark;
    case 0x3000: return ccSpace;
    case 0x2010: return ccHyphen;
    case 0x30FB: return ccMiddleDot;
    case 0xFF0C: return ccComma;
    case 0xFF1A: return ccColon;
    default: return ccSymbol;
  }
}

}  // namespace lumora
