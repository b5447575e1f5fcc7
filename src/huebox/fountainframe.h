// One fountain frame of Huebox: the colour items of one fountain kind for one
// preset, as a list, with the text and background colour and the style of the
// selected item. The frame owns its fountain; the previews colour their text
// with it, so that a change shows at once.
#pragma once

#include <QGroupBox>
#include <memory>
#include <vector>

#include "core/settings/fountaindata.h"
#include "editor/fountains/fountain.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace lumora::huebox {

class TColourBox;

// What a list entry of a frame edits.
struct TFrameItem {
  const char* caption;
  enum Target { Item, Reserve, Bracket } target;
  int index;  // the colour item or the bracket item
};

struct TFrameKind {
  TFountainKind kind;
  const char* className;   // "TFrameHTMLFountain", ...
  const char* caption;     // of the group box
  const char* unifyCaption;
  std::vector<TFrameItem> items;
};
const TFrameKind& FrameKind(TFountainKind kind);

class TFountainFrame : public QGroupBox {
  Q_OBJECT
 public:
  // preset: 0 standard, 1 twilight, 2 blue (what Reset goes back to).
  TFountainFrame(TFountainKind kind, int preset, QWidget* parent = nullptr);
  ~TFountainFrame() override;

  TFountainKind Kind() const { return kind_.kind; }
  int Preset() const { return preset_; }
  const TFountainData& FountainData() const { return data_; }
  void SetFountainData(const TFountainData& from);
  const editor::TFountain* Fountain() const { return fountain_.get(); }

  // Fills the controls from list entry i.
  void SetData(int i);
  void ShowFirstItem();
  // The colour item list entry i edits; null when the fountain lacks it (a
  // scheme file whose stream has fewer bracket items).
  TItemColor* ItemColour(int i);
  // Every colour item and bracket item of a fountain of the same kind.
  void CopyColours(const TFountainData& from);

  QListWidget* LBItemList;
  TColourBox* CBoxCharCol;
  TColourBox* CBoxBackCol;
  QCheckBox* CBBold;
  QCheckBox* CBItalic;
  QCheckBox* CBUnderline;
  QCheckBox* CBStrikeout;
  QPushButton* UnifyBKCol;
  QPushButton* Reset;

 signals:
  // The fountain's colours changed (by a control, Unify or Reset).
  void Changed();

 private:
  void LBItemListClick();
  void CBoxCharColChange(TColor c);
  void CBoxBackColChange(TColor c);
  void CBStyleClick();
  void UnifyBKColClick();
  void ResetClick();
  void Commit();

  const TFrameKind& kind_;
  int preset_;
  TFountainData data_;
  std::unique_ptr<editor::TFountain> fountain_;
  bool updating_ = false;
};

}  // namespace lumora::huebox
