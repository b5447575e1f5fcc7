// Character folding for searches: case partners, the full-width counterparts of
// single-byte characters, voiced half-width kana, and the word delimiters of a
// whole-word search. The editor's matcher and the search engines of the core
// compare characters through these, so they agree on what matches.
#pragma once

namespace lumora {

// Case partner folding: ASCII, full-width Latin, Greek, Cyrillic, the roman
// numerals and every other script with case (Unicode's simple case folding:
// É to é, ς to σ); characters without case are returned unchanged.
char32_t FoldLetterCase(char32_t c);

// The full-width counterpart of a character that code page 932 holds in one
// byte (ASCII and half-width katakana); others unchanged.
char32_t WidenHalfWidth(char32_t c);

inline bool IsHalfWidthKana(char32_t c) { return c >= 0xFF66 && c <= 0xFF9D; }

// The voiced (mark U+FF9E) or semi-voiced (U+FF9F) form of a full-width
// katakana, or 0 when it has none.
char32_t VoicedKana(char32_t fullWidthKana, char32_t mark);

// Word delimiters of a whole-word search, by the character's code page 932
// code. Characters that code page 932 holds in two bytes, or not at all, are not.
bool IsWordDelimiter(char32_t c);

}  // namespace lumora
