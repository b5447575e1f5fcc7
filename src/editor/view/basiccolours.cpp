/*
 * Overlays the basic colours of a scheme on a set of editor colours, by pairing each index of the
 * reading with one colour member.
 */
#include "editor/view/basiccolours.h"

namespace lumora::editor {

EditorColors WithBasicColours(EditorColors colors, const TBasicColourReading& reading) {
  // The order of these pointers is the index order of reading: entry c is written through into[c],
  // so a swap here would swap two colours on screen.
  QColor* into[kBasicColourCount] = {&colors.Background, &colors.Text,    &colors.SelectText,
                                     &colors.SelectBack, &colors.Url,     &colors.Mail,
                                     &colors.EofMark,    &colors.RetMark, &colors.UnderlineMark};
  for (int c = 0; c < kBasicColourCount; ++c) {
    if (!reading[c]) continue;
    if (const auto rgb = ColourToRgb(*reading[c])) *into[c] = QColor::fromRgb(static_cast<QRgb>(*rgb));
  }
  return colors;
}

EditorColors WithBasicColours(EditorColors colors, const TBasicColours& basic) {
  TBasicColourReading reading;
  for (int c = 0; c < kBasicColourCount; ++c) reading[c] = basic[c];
  return WithBasicColours(colors, reading);
}

}  // namespace lumora::editor
