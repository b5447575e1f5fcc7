/*
 * Fills a combo box with colour values as item data and keeps the row that opens the colour picker
 * last, where OtherIndex() expects it. SetColour selects a matching row or rewrites a single spare
 * row placed just before the last. A user's choice arrives in OnActivated, which asks the picker
 * if needed and then emits ColourChanged; lastIndex_ remembers the row to return to on cancel.
 */
#include "huebox/colourbox.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include "app/common/uitext.h"

namespace lumora::huebox {
namespace {

TColourBox::TPicker& Picker() {
  static TColourBox::TPicker picker = [](QWidget* parent, TColor current) -> std::optional<TColor> {
    const auto rgb = ColourToRgb(current);
    const QColor chosen = QColorDialog::getColor(rgb ? QColor::fromRgb(static_cast<QRgb>(*rgb)) : QColor(Qt::white),
                                                 parent);
    // An invalid QColor is how the dialog reports a cancel.
    if (!chosen.isValid()) return std::nullopt;
    return ColourFromRgb(chosen.rgb() & 0xFFFFFF);
  };
  return picker;
}

QIcon Swatch(TColor c) {
  QPixmap pm(20, 12);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setPen(Qt::black);
  if (const auto rgb = ColourToRgb(c)) {
    p.fillRect(pm.rect(), QColor::fromRgb(static_cast<QRgb>(*rgb)));
  } else {
    // No look of its own: a crossed-out box.
    p.drawLine(0, pm.height() - 1, pm.width() - 1, 0);
  }
  // A one-pixel outline reaches one pixel past its rectangle, so 20x12 is drawn as 19x11 to keep
  // the right and bottom edges inside.
  p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
  return QIcon(pm);
}

}  // namespace

TColourBox::TColourBox(bool offerNone, QWidget* parent) : QComboBox(parent) {
  setIconSize(QSize(20, 12));
  if (offerNone) addItem(Swatch(clNone), EntryText(clNone), clNone);
  for (const TColourName& n : ColourNames()) {
    if (n.offered) addItem(Swatch(n.value), EntryText(n.value), n.value);
  }
  addItem(ui::U("その他の色..."));
  SetColour(clBlack);
  connect(this, &QComboBox::activated, this, &TColourBox::OnActivated);
}

void TColourBox::SetPicker(TPicker picker) { Picker() = std::move(picker); }

QString TColourBox::EntryText(TColor c) {
  if (const char* name = ColourIdent(c)) return QString::fromLatin1(name + 2);
  // Unsigned, so that negative values fail the RGB test and print as eight digits.
  const auto v = static_cast<std::uint32_t>(c);
  if (v <= 0xFFFFFF) return QString::asprintf("#%06X", static_cast<unsigned>(*ColourToRgb(c)));
  return QString::asprintf("$%08X", static_cast<unsigned>(v));
}

int TColourBox::IndexOf(TColor c) const {
  for (int i = 0; i < OtherIndex(); ++i) {
    if (itemData(i).toInt() == c) return i;
  }
  return -1;
}

TColor TColourBox::Colour() const { return static_cast<TColor>(currentData().toInt()); }

void TColourBox::SetColour(TColor c) {
  int i = IndexOf(c);
  if (i < 0) {
    // One entry stands for whatever unlisted value the box holds now.
    if (customIndex_ < 0) {
      // Inserting at the last row's index pushes that row down, so it stays last.
      customIndex_ = OtherIndex();
      insertItem(customIndex_, QString());
    }
    i = customIndex_;
    setItemIcon(i, Swatch(c));
    setItemText(i, EntryText(c));
    setItemData(i, c);
  }
  setCurrentIndex(i);
  lastIndex_ = i;
}

void TColourBox::OnActivated(int index) {
  if (index == OtherIndex()) {
    // The picker row is current by now and holds no colour, so the starting colour comes from
    // lastIndex_.
    const auto chosen = Picker()(this, static_cast<TColor>(itemData(lastIndex_).toInt()));
    if (!chosen) {
      setCurrentIndex(lastIndex_);
      return;
    }
    SetColour(*chosen);
  } else {
    lastIndex_ = index;
  }
  emit ColourChanged(Colour());
}

}  // namespace lumora::huebox
