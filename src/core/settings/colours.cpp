/*
 * Translates colour values to and from their names, and into 0xRRGGBB for display. ColourNames
 * joins the fixed colours and the desktop table into one list, and both name lookups walk it from
 * the front. ColourToRgb works from the value alone: plain RGB is byte-swapped, while a desktop
 * index goes first to the source set by SetDesktopColourSource and then to the table. That source
 * is one file-wide pointer, null until it is set.
 */
#include "core/settings/colours.h"

#include <array>

namespace lumora {
namespace {

struct TDesktopColour {
  const char* name;
  int index;
  std::uint32_t rgb;  // the classic desktop palette
};

// The rgb column is already 0xRRGGBB, unlike a TColor, so ColourToRgb returns it without swapping.
// Index 25 has no row.
constexpr TDesktopColour kDesktopColours[] = {
    {"clScrollBar", 0, 0xD4D0C8},
    {"clBackground", 1, 0x3A6EA5},
    {"clActiveCaption", 2, 0x0A246A},
    {"clInactiveCaption", 3, 0x808080},
    {"clMenu", 4, 0xD4D0C8},
    {"clWindow", 5, 0xFFFFFF},
    {"clWindowFrame", 6, 0x000000},
    {"clMenuText", 7, 0x000000},
    {"clWindowText", 8, 0x000000},
    {"clCaptionText", 9, 0xFFFFFF},
    {"clActiveBorder", 10, 0xD4D0C8},
    {"clInactiveBorder", 11, 0xD4D0C8},
    {"clAppWorkSpace", 12, 0x808080},
    {"clHighlight", 13, 0x0A246A},
    {"clHighlightText", 14, 0xFFFFFF},
    {"clBtnFace", 15, 0xD4D0C8},
    {"clBtnShadow", 16, 0x808080},
    {"clGrayText", 17, 0x808080},
    {"clBtnText", 18, 0x000000},
    {"clInactiveCaptionText", 19, 0xD4D0C8},
    {"clBtnHighlight", 20, 0xFFFFFF},
    {"cl3DDkShadow", 21, 0x404040},
    {"cl3DLight", 22, 0xD4D0C8},
    {"clInfoText", 23, 0x000000},
    {"clInfoBk", 24, 0xFFFFE1},
    {"clHotLight", 26, 0x000080},
    {"clGradientActiveCaption", 27, 0xA6CAF0},
    {"clGradientInactiveCaption", 28, 0xC0C0C0},
    {"clMenuHighlight", 29, 0x316AC5},
    {"clMenuBar", 30, 0xD4D0C8},
};

// Folds only A to Z, so the result does not depend on the locale.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// The list is built on the first call and then kept, so references to it and the name pointers
// stay valid.
const std::vector<TColourName>& ColourNames() {
  static const std::vector<TColourName> names = [] {
    std::vector<TColourName> v = {
        {"clBlack", clBlack, true},       {"clMaroon", clMaroon, true},   {"clGreen", clGreen, true},
        {"clOlive", clOlive, true},       {"clNavy", clNavy, true},       {"clPurple", clPurple, true},
        {"clTeal", clTeal, true},         {"clGray", clGray, true},       {"clSilver", clSilver, true},
        {"clRed", clRed, true},           {"clLime", clLime, true},       {"clYellow", clYellow, true},
        {"clBlue", clBlue, true},         {"clFuchsia", clFuchsia, true}, {"clAqua", clAqua, true},
        {"clWhite", clWhite, true},       {"clMoneyGreen", clMoneyGreen, true}, {"clSkyBlue", clSkyBlue, true},
        {"clCream", clCream, true},       {"clMedGray", clMedGray, true}, {"clNone", clNone, false},
        {"clDefault", clDefault, false},
    };
    for (const auto& d : kDesktopColours) v.push_back({d.name, SystemColour(d.index), true});
    return v;
  }();
  return names;
}

const char* ColourIdent(TColor value) {
  for (const auto& n : ColourNames())
    if (n.value == value) return n.name;
  return nullptr;
}

std::optional<TColor> ColourOfIdent(std::string_view name) {
  for (const auto& n : ColourNames())
    if (EqualNoCase(n.name, name)) return n.value;
  return std::nullopt;
}

namespace {
TDesktopColourSource desktopSource = nullptr;
}  // namespace

void SetDesktopColourSource(TDesktopColourSource source) { desktopSource = source; }

std::optional<std::uint32_t> ColourToRgb(TColor value) {
  const auto v = static_cast<std::uint32_t>(value);
  // Swaps the red and blue bytes: clMaroon, 0x000080, becomes 0x800000.
  if (v <= 0xFFFFFF) return (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF);
  // clNone and clDefault have the top bytes 0x1F and 0x20, so they miss both tests and end as
  // nullopt.
  if ((v & 0xFF000000u) == 0xFF000000u) {
    // 30 is the highest index in the table, and the source is not asked beyond it. When it answers
    // nullopt, the table below decides.
    if (desktopSource && (v & 0xFFFFFF) <= 30) {
      if (const auto rgb = desktopSource(static_cast<int>(v & 0xFFFFFF))) return *rgb & 0xFFFFFF;
    }
    for (const auto& d : kDesktopColours)
      if (static_cast<std::uint32_t>(d.index) == (v & 0xFFFFFF)) return d.rgb;
  }
  return std::nullopt;
}

}  // namespace lumora
