// Colour values as the colour-scheme file and the component stream hold them:
// a signed 32-bit value, 0x00BBGGRR for an RGB colour, clNone (0x1FFFFFFF) for
// "no colour of its own", clDefault (0x20000000), and 0xFF000000 plus an index
// for a desktop colour (clWindow, clHighlight, ...). Values are kept exactly as
// read, so a colour a window cannot show by name still goes back unchanged.
//
// A window shows a value through ColourToRgb; the named colours are listed by
// ColourNames in the order a colour box offers them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor kSystemColourBase = static_cast<TColor>(0xFF000000u);
inline constexpr TColor SystemColour(int index) { return kSystemColourBase + index; }
inline constexpr TColor clWindow = SystemColour(5);
inline constexpr TColor clWindowText = SystemColour(8);
inline constexpr TColor clHighlight = SystemColour(13);
inline constexpr TColor clHighlightText = SystemColour(14);

// Where the desktop colours come from: the windows hand in the desktop's own
// palette (a dark theme gives a dark clWindow), answering 0xRRGGBB for the
// system-colour indices it knows and nullopt for the others, which keep the
// classic palette. Unset: the classic palette for all. Set and read on the
// GUI thread.
using TDesktopColourSource = std::optional<std::uint32_t> (*)(int index);
void SetDesktopColourSource(TDesktopColourSource source);

// An RGB colour from its parts.
inline constexpr TColor RgbColour(int r, int g, int b) { return (b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF); }

struct TColourName {
  const char* name;
  TColor value;
  bool offered;  // in the list of a colour box (clNone and clDefault are not)
};
// Every colour that has a name: the sixteen standard colours, the four
// extended ones, clNone, clDefault and the desktop colours.
const std::vector<TColourName>& ColourNames();
// The name of a named colour, or nullptr.
const char* ColourIdent(TColor value);
// The colour of a name (letter case ignored), or nullopt.
std::optional<TColor> ColourOfIdent(std::string_view name);

// What a colour looks like as 0xRRGGBB. Desktop colours come from the
// desktop colour source, else the classic desktop palette; clNone, clDefault and values that are none of the kinds
// above give nullopt (the caller's own colour applies).
std::optional<std::uint32_t> ColourToRgb(TColor value);
// The RGB colour value of 0xRRGGBB.
inline constexpr TColor ColourFromRgb(std::uint32_t rgb) {
  return RgbColour(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF));
}

// Font style flags of a colour item, as the style set names them.
enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
inline constexpr const char* kFontStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

}  // namespace lumora
