// Width, kana and case conversion of a text, character by character.
//
// The width correspondences are Unicode's <wide> and <narrow> mappings as ICU
// knows them (ASCII and the space against the full-width forms, half-width
// katakana and 。「」、・ー against their full-width forms, and the rest of the
// half/full-width block); a half-width kana followed by a half-width voiced or
// semi-voiced mark becomes the one voiced kana, and a voiced kana with a
// half-width base splits into kana and mark. Kana follow the hiragana and
// katakana blocks; case follows ICU's simple (one to one) case mapping, so
// ASCII, full-width, Greek, Cyrillic and roman-numeral letters all change.
//
// A character that code page 932 holds is never turned into one that it does
// not hold (ヴ stays ヴ under hiragana, ￥ stays ￥ under half width, ﾜﾞ becomes
// ワ゛ rather than ヷ): a conversion must not make a document unsaveable in the
// Japanese code it came from. Characters without a mapping, raw bytes among
// them, stay as they are.
//
// For the window: a plain function over the selected text; a whole 10 MB
// document takes a few tens of milliseconds, so it runs on the GUI thread.
#pragma once

#include <string>
#include <string_view>

namespace lumora {

enum class TCharConversion { FullWidth, HalfWidth, Hiragana, Katakana, LowerCase, UpperCase };

// The conversion a character-conversion command's tag selects: 0 full width,
// 1 half width, 2 hiragana, 3 katakana, 4 lower case, 5 upper case; any other
// tag means full width.
TCharConversion CharConversionOfTag(int tag);

// The text (valid UTF-8) with every character converted.
std::string ConvertCharacters(std::string_view text, TCharConversion kind);

}  // namespace lumora
