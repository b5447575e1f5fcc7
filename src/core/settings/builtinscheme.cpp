// The colours we ship. "Standard" is the main editor's own start: dark text on
// the window colour with the fountain colours the main window starts with.
// "Twilight" is light text on a dusky violet, "Blue" the classic white on navy;
// their fountain colours are chosen to read well on those backgrounds.
#include "core/settings/colourscheme.h"

namespace lumora {
namespace {

// One entry of a colour list: an index into a fountain's items, the colour for it and its
// fsBold-style flags, none by default.
struct TItemSpec {
  int item;
  TColor color;
  std::uint8_t style = 0;
};

// Replaces each listed item as a whole, so an earlier style is lost unless the list repeats it.
// Items that are not listed keep what they had. The index is used unchecked and must belong to the
// fountain passed.
void Paint(TFountainData& f, std::initializer_list<TItemSpec> specs) {
  for (const auto& s : specs) f.items[s.item] = {s.color, clNone, s.style};
}

// Spreads nine colours by role over the four fountains of a preset. It changes only part of each
// fountain, so the initial fountains must already be in place.
void PaintDark(TPresetScheme& p, TColor comment, TColor reserve, TColor text, TColor str, TColor number,
               TColor symbol, TColor dbcs, TColor accent, TColor variable) {
  auto& h = p.Fountain(TFountainKind::Html);
  // Only the colour of the bracket changes; its other settings stay as InitialFountain made them.
  // The fountain must have at least one bracket.
  h.Brackets[0].ItemColor.Color = comment;
  h.Reserve = {reserve, clNone, fsBold};
  Paint(h, {{html::Ampersand, accent}, {html::Mail, variable, fsBold}, {html::Str, str}, {html::TagAttribute, reserve},
            {html::TagAttributeValue, str}, {html::TagColor, symbol}, {html::TagElement, reserve, fsBold},
            {html::Url, variable}});

  auto& d = p.Fountain(TFountainKind::Delphi);
  for (auto& b : d.Brackets) b.ItemColor.Color = comment;
  d.Reserve = {reserve, clNone, fsBold};
  Paint(d, {{delphi::Ank, text}, {delphi::AsmBlock, accent}, {delphi::Comment, comment, fsItalic},
            {delphi::DBCS, dbcs}, {delphi::Int, number}, {delphi::Str, str}, {delphi::Symbol, symbol}});

  auto& l = p.Fountain(TFountainKind::Perl);
  l.Reserve = {reserve, clNone, fsBold};
  Paint(l, {{perl::Ampersand, accent}, {perl::Ank, text}, {perl::BackQuotation, accent}, {perl::Comment, comment},
            {perl::DBCS, dbcs}, {perl::DoubleQuotation, str}, {perl::Here, str}, {perl::Int, number},
            {perl::LiteralQuotation, str}, {perl::Pattern, accent}, {perl::PerlVar, variable},
            {perl::SingleQuotation, str, fsBold}, {perl::Symbol, symbol, fsBold}, {perl::TagAttribute, reserve, fsBold},
            {perl::TagAttributeValue, str}, {perl::TagColor, symbol, fsBold}, {perl::TagElement, reserve}});

  auto& c = p.Fountain(TFountainKind::Cpp);
  c.Brackets[0].ItemColor.Color = comment;
  c.Reserve = {reserve, clNone, fsBold};
  Paint(c, {{cpp::Ank, text}, {cpp::Comment, comment}, {cpp::DBCS, dbcs}, {cpp::Int, number}, {cpp::Str, str},
            {cpp::Symbol, symbol}, {cpp::PreProcessor, accent}});
}

}  // namespace

// Every preset first gets the four initial fountains, because PaintDark only paints over them.
// Preset 0 is not painted and keeps them as they are.
TColourScheme BuiltInScheme() {
  TColourScheme s;
  for (auto& p : s.presets)
    for (int k = 0; k < 4; ++k) p.fountains[k] = InitialFountain(kFountainKinds[k]);

  s.presets[0].basic = InitialBasicColours();

  auto& twilight = s.presets[1];
  // The values stand in TBasicColour order: background, text, selected text, selection background,
  // URL, mail, EOF, RET, underline. The text colour E6E1F0 is passed to PaintDark again, so that
  // plain words in the fountains match ordinary text.
  twilight.basic = {RgbColour(0x2B, 0x27, 0x3F), RgbColour(0xE6, 0xE1, 0xF0), clWhite, RgbColour(0x6A, 0x4C, 0x9C),
                    RgbColour(0x8C, 0xC8, 0xFF), RgbColour(0x8C, 0xC8, 0xFF), RgbColour(0xFF, 0xB8, 0x6C),
                    RgbColour(0x6E, 0x68, 0x8A), RgbColour(0xFF, 0xB8, 0x6C)};
  PaintDark(twilight, RgbColour(0x8A, 0x84, 0xA6), RgbColour(0xFF, 0x9E, 0xC8), RgbColour(0xE6, 0xE1, 0xF0),
            RgbColour(0xB5, 0xE8, 0x9A), RgbColour(0xFF, 0xC8, 0x7A), RgbColour(0xA8, 0xC8, 0xFF),
            RgbColour(0xFF, 0xE0, 0xA0), RgbColour(0x7F, 0xE0, 0xE0), RgbColour(0xD0, 0xA8, 0xFF));

  auto& blue = s.presets[2];
  // Selected text is navy on aqua, the background colour reused as the text colour.
  blue.basic = {clNavy, clWhite, clNavy, clAqua, clAqua, clAqua, clYellow, clTeal, clYellow};
  PaintDark(blue, clSilver, clYellow, clWhite, clAqua, clLime, clSkyBlue, clCream, clLime, clFuchsia);
  return s;
}

}  // namespace lumora
