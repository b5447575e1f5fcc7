/*
 * Lays the nine basic colours of a scheme over an editor's colour set, and offers the
 * application's palette as the source of desktop colours. Both WithBasicColours overloads end in
 * one loop: the overload for plain colours first copies them into a reading with every entry set.
 * The FromPalette lookup takes effect once UseDesktopPalette has registered it.
 */
#include "editor/view/basiccolours.h"

#include <QGuiApplication>
#include <QPalette>

namespace lumora::editor {

namespace {

// The palette role that stands for a Windows system-colour index.
std::optional<std::uint32_t> FromPalette(int index) {
  // Without an application object there is no palette to ask, so the index stays unresolved.
  if (!qGuiApp) return std::nullopt;
  const QPalette p = QGuiApplication::palette();
  // Index 17 is the one case that switches to the disabled group; the others read the active one.
  QPalette::ColorGroup group = QPalette::Active;
  QPalette::ColorRole role;
  switch (index) {
    case 0: role = QPalette::Button; break;            // clScrollBar
    case 4: role = QPalette::Window; break;            // clMenu
    case 5: role = QPalette::Base; break;              // clWindow
    case 6: role = QPalette::Shadow; break;            // clWindowFrame
    case 7: role = QPalette::WindowText; break;        // clMenuText
    case 8: role = QPalette::Text; break;              // clWindowText
    case 12: role = QPalette::Dark; break;             // clAppWorkSpace
    case 13: role = QPalette::Highlight; break;        // clHighlight
    case 14: role = QPalette::HighlightedText; break;  // clHighlightText
    case 15: role = QPalette::Button; break;           // clBtnFace
    case 16: role = QPalette::Dark; break;             // clBtnShadow
    case 17: role = QPalette::Text; group = QPalette::Disabled; break;  // clGrayText
    case 18: role = QPalette::ButtonText; break;       // clBtnText
    case 20: role = QPalette::Light; break;            // clBtnHighlight
    case 21: role = QPalette::Shadow; break;           // cl3DDkShadow
    case 22: role = QPalette::Midlight; break;         // cl3DLight
    case 23: role = QPalette::ToolTipText; break;      // clInfoText
    case 24: role = QPalette::ToolTipBase; break;      // clInfoBk
    case 26: role = QPalette::Link; break;             // clHotLight
    case 29: role = QPalette::Highlight; break;        // clMenuHighlight
    case 30: role = QPalette::Window; break;           // clMenuBar
    default: return std::nullopt;  // captions and borders: the window manager's, not Qt's
  }
  // rgb() has alpha in its top byte; the mask leaves 0xRRGGBB, so opaque white 0xFFFFFFFF becomes
  // 0xFFFFFF.
  return static_cast<std::uint32_t>(p.color(group, role).rgb()) & 0xFFFFFF;
}

}  // namespace

void UseDesktopPalette() { SetDesktopColourSource(&FromPalette); }

EditorColors WithBasicColours(EditorColors colors, const TBasicColourReading& reading) {
  // The order here must match the order of the reading: entry 0 is the background, entry 8 the
  // underline mark.
  QColor* into[kBasicColourCount] = {&colors.Background, &colors.Text,    &colors.SelectText,
                                     &colors.SelectBack, &colors.Url,     &colors.Mail,
                                     &colors.EofMark,    &colors.RetMark, &colors.UnderlineMark};
  for (int c = 0; c < kBasicColourCount; ++c) {
    if (!reading[c]) continue;
    // fromRgb ignores the alpha byte, so the missing top byte still gives an opaque colour.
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
