// Character classes of the word-break engine, by code point. Document
// information and the text conversions classify characters the same way.
#pragma once

#include "core/text/cp932.h"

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

// A Han ideograph by its Unicode block: the unified ideographs with Extension
// A to H and the compatibility ideographs (﨑, 𠮷 and the like).
inline bool IsHanIdeograph(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x323AF) || (c >= 0x2F800 && c <= 0x2FA1F);
}

// Hangul letters: written in words between spaces, as the alphabets are.
inline bool IsHangul(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xAC00 && c <= 0xD7FF);
}

// Class of one character. Characters that code page 932 holds in one byte are
// classed by that byte (half-width katakana U+FF66–U+FF9F as katakana, U+FF65 as
// a middle dot); the others that it holds by their code point, as always. A
// character it cannot hold is a kanji when it is a Han ideograph, a letter when
// it is Hangul, a symbol otherwise.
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
  if (c == 0x3005 || c == 0x3006) return ccKanji;
  if (c >= 0x4E00 && c <= 0x9FFF) return ccKanji;  // the common case first: no table lookup
  if (IsHanIdeograph(c)) return ccKanji;
  if (c >= 0x3590 && c <= 0xF93F) {
    // The rest of the old kanji range: what code page 932 holds keeps its class.
    if (cp932::Encode(c) != cp932::kNoCode) return ccKanji;
    return IsHangul(c) ? ccLower : ccSymbol;
  }
  if (IsHangul(c)) return ccLower;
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
