// A colour box: a drop-down list of the named colours, each with a swatch.
// It holds a colour value exactly as the scheme file gives it; a value the
// list does not offer (an unnamed RGB colour, clNone, clDefault, anything
// else) gets an entry of its own, so that it is shown and written back as it
// was read. The last entry picks any RGB colour with the colour dialog.
#pragma once

#include <QComboBox>
#include <functional>
#include <optional>

#include "core/settings/colours.h"

namespace lumora::huebox {

class TColourBox : public QComboBox {
  Q_OBJECT
 public:
  // offerNone: clNone ("no colour of its own") is one of the entries.
  explicit TColourBox(bool offerNone = false, QWidget* parent = nullptr);

  TColor Colour() const;
  // Selects c, adding an entry for it when the list has none; no signal.
  void SetColour(TColor c);

  // What the "other colour" entry asks; nullopt when the user cancels. The
  // colour dialog unless a test replaces it.
  using TPicker = std::function<std::optional<TColor>(QWidget* parent, TColor current)>;
  static void SetPicker(TPicker picker);

  // The text an entry for c shows: the name without "cl", or #RRGGBB, or the
  // value in hexadecimal.
  static QString EntryText(TColor c);

 signals:
  // The user chose a colour (never sent by SetColour).
  void ColourChanged(lumora::TColor c);

 private:
  void OnActivated(int index);
  int IndexOf(TColor c) const;
  int OtherIndex() const { return count() - 1; }

  int customIndex_ = -1;  // the entry of a value the list does not offer
  int lastIndex_ = 0;
};

}  // namespace lumora::huebox
