/*
 * Edits the colours and font styles that one kind of source file is highlighted with. A table per
 * kind ties each list row to an entry in the working copy data_, and ItemColour turns the selected
 * row into a pointer to that entry. SetData shows the entry in the controls; the edit handlers
 * write it back and call Commit, which passes data_ to fountain_ and emits Changed. The updating_
 * flag keeps handlers from treating a refresh of the controls as an edit.
 */
#include "huebox/fountainframe.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/settings/colourscheme.h"
#include "huebox/colourbox.h"
#include "app/common/uitext.h"

namespace lumora::huebox {
namespace {

using ui::U;

using I = TFrameItem;

}  // namespace

// Gives the table for a kind, built on first use and kept for the life of the program, so the
// reference stays valid. The order of the entries is the order of the list rows. Row 0 matters
// most: UnifyBKColClick takes its background from there, and unifyCaption names that entry, so
// moving it means changing the caption too.
const TFrameKind& FrameKind(TFountainKind kind) {
  // For a Reserve row the index is a mere filler, since there is one such colour; for a Bracket
  // row it counts within Brackets, and for an Item row within items.
  static const TFrameKind html{TFountainKind::Html,
                               "TFrameHTMLFountain",
                               "HTMLファイルの色分け設定",
                               "＆記号と同じ背景(&R)",
                               {{"＆記号（アンパサンド）", I::Item, html::Ampersand},
                                {"コメント", I::Bracket, 0},
                                {"メール", I::Item, html::Mail},
                                {"予約語", I::Reserve, 0},
                                {"文字列", I::Item, html::Str},
                                {"タグ（属性）", I::Item, html::TagAttribute},
                                {"タグ（属性値）", I::Item, html::TagAttributeValue},
                                {"タグ（色）", I::Item, html::TagColor},
                                {"タグ（エレメント）", I::Item, html::TagElement},
                                {"ＵＲＬ", I::Item, html::Url}}};
  // Two rows address Brackets here, with index 0 and 1, so the second is editable only while the
  // data holds at least two bracket entries.
  static const TFrameKind delphi{TFountainKind::Delphi,
                                 "TFrameDelphiFountain",
                                 "Delphi ファイルの色分け設定",
                                 "半角と同じ背景色(&R)",
                                 {{"半角文字(Ank)", I::Item, delphi::Ank},
                                  {"アセンブラブロック", I::Item, delphi::AsmBlock},
                                  {"{囲み文字}(Brackets)", I::Bracket, 0},
                                  {"囲み文字（**）", I::Bracket, 1},
                                  {"コメント記号", I::Item, delphi::Comment},
                                  {"半角カタカナ(DBCS)", I::Item, delphi::DBCS},
                                  {"数値(Int)", I::Item, delphi::Int},
                                  {"予約語(Reserve)", I::Reserve, 0},
                                  {"文字列(Str)", I::Item, delphi::Str},
                                  {"記号(Symbol)", I::Item, delphi::Symbol}}};
  // TagColor has no entry: it is read and written back unchanged.
  static const TFrameKind perl{TFountainKind::Perl,
                               "TFramePerlFountain",
                               "Perlファイルの色分け設定",
                               "＆記号と同じ背景(&R)",
                               {{"＆記号（アンパサンド）", I::Item, perl::Ampersand},
                                {"半角文字", I::Item, perl::Ank},
                                {"囲み記号（バック）", I::Item, perl::BackQuotation},
                                {"コメント", I::Item, perl::Comment},
                                {"全角文字と半角カタカナ", I::Item, perl::DBCS},
                                {"囲み記号（ダブル）", I::Item, perl::DoubleQuotation},
                                {"ヒアドキュメント", I::Item, perl::Here},
                                {"数値", I::Item, perl::Int},
                                {"引用", I::Item, perl::LiteralQuotation},
                                {"パターンマッチと置き換え", I::Item, perl::Pattern},
                                {"変数", I::Item, perl::PerlVar},
                                {"予約語", I::Reserve, 0},
                                {"囲み記号（シングル）", I::Item, perl::SingleQuotation},
                                {"記号", I::Item, perl::Symbol},
                                {"タグ属性", I::Item, perl::TagAttribute},
                                {"タグ属性値", I::Item, perl::TagAttributeValue},
                                {"タグ要素", I::Item, perl::TagElement}}};
  static const TFrameKind cpp{TFountainKind::Cpp,
                              "TFrameCPPFountain",
                              "C++/Cファイルの色分け設定",
                              "半角と同じ背景色(&R)",
                              {{"半角文字(Ank)", I::Item, cpp::Ank},
                               {"囲み文字/**/", I::Bracket, 0},
                               {"コメント", I::Item, cpp::Comment},
                               {"半角カタカナ(DBCS)", I::Item, cpp::DBCS},
                               {"数値(Int)", I::Item, cpp::Int},
                               {"プリプロセッサ", I::Item, cpp::PreProcessor},
                               {"予約語(Reserve)", I::Reserve, 0},
                               {"文字列(Str)", I::Item, cpp::Str},
                               {"記号(Symbol)", I::Item, cpp::Symbol}}};
  switch (kind) {
    case TFountainKind::Html: return html;
    case TFountainKind::Delphi: return delphi;
    case TFountainKind::Perl: return perl;
    // Cpp and any kind without a case of its own share the C++ table.
    default: return cpp;
  }
}

// Starts from fresh data for the kind. The list is filled before its signal is connected, so
// adding rows triggers no handler, and ShowFirstItem comes last because it touches nearly every
// control made above. The preset is kept for ResetClick and must be a valid index into the
// built-in scheme's presets.
TFountainFrame::TFountainFrame(TFountainKind kind, int preset, QWidget* parent)
    : QGroupBox(parent), kind_(FrameKind(kind)), preset_(preset), data_(FreshFountain(kind)) {
  fountain_ = editor::MakeFountain(data_);
  setTitle(U(kind_.caption));
  LBItemList = new QListWidget(this);
  LBItemList->setObjectName("LBItemList");
  for (const TFrameItem& item : kind_.items) LBItemList->addItem(U(item.caption));
  CBoxCharCol = new TColourBox(true, this);
  CBoxCharCol->setObjectName("CBoxCharCol");
  CBoxBackCol = new TColourBox(true, this);
  CBoxBackCol->setObjectName("CBoxBackCol");
  auto check = [this](const char* name, const char* caption) {
    auto* c = new QCheckBox(U(caption), this);
    c->setObjectName(name);
    // clicked, unlike toggled, is not sent by setChecked, so showing another row does not count as
    // a style edit.
    connect(c, &QCheckBox::clicked, this, &TFountainFrame::CBStyleClick);
    return c;
  };
  CBBold = check("CBBold", "太字(&B)");
  CBItalic = check("CBItalic", "斜体(&I)");
  CBUnderline = check("CBUnderline", "アンダーライン(&U)");
  CBStrikeout = check("CBStrikeout", "取り消し線(&S)");
  UnifyBKCol = new QPushButton(U(kind_.unifyCaption), this);
  UnifyBKCol->setObjectName("UnifyBKCol");
  Reset = new QPushButton(U("初期値に戻す(&R)"), this);
  Reset->setObjectName("Reset");

  auto* form = new QFormLayout;
  form->addRow(U("文字色："), CBoxCharCol);
  form->addRow(U("背景色："), CBoxBackCol);
  auto* styles = new QHBoxLayout;
  for (QCheckBox* c : {CBBold, CBItalic, CBUnderline, CBStrikeout}) styles->addWidget(c);
  styles->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(UnifyBKCol);
  buttons->addWidget(Reset);
  buttons->addStretch();
  auto* box = new QVBoxLayout(this);
  box->addWidget(LBItemList, 1);
  box->addLayout(form);
  box->addLayout(styles);
  box->addLayout(buttons);

  connect(LBItemList, &QListWidget::currentRowChanged, this, &TFountainFrame::LBItemListClick);
  connect(CBoxCharCol, &TColourBox::ColourChanged, this, &TFountainFrame::CBoxCharColChange);
  connect(CBoxBackCol, &TColourBox::ColourChanged, this, &TFountainFrame::CBoxBackColChange);
  connect(UnifyBKCol, &QPushButton::clicked, this, &TFountainFrame::UnifyBKColClick);
  connect(Reset, &QPushButton::clicked, this, &TFountainFrame::ResetClick);
  ShowFirstItem();
}

TFountainFrame::~TFountainFrame() = default;

// Replaces the working copy and refreshes the selected row. Data of another kind is ignored,
// because the row table would not fit it. Changed is not emitted, as the new data comes from the
// caller and not from the user.
void TFountainFrame::SetFountainData(const TFountainData& from) {
  if (from.kind != data_.kind) return;
  data_ = from;
  fountain_->SetData(data_);
  SetData(LBItemList->currentRow());
}

// Finds the colour entry behind list row i, or null when the row is out of range or the data has
// no such entry. In the Delphi table row 3 is a Bracket with index 1: it gives Brackets[1], or
// null if there is only one bracket. The pointer leads into data_, so writing through it edits the
// working copy; it should not be kept once data_ is replaced.
TItemColor* TFountainFrame::ItemColour(int i) {
  if (i < 0 || i >= static_cast<int>(kind_.items.size())) return nullptr;
  const TFrameItem& item = kind_.items[static_cast<std::size_t>(i)];
  const auto k = static_cast<std::size_t>(item.index);
  switch (item.target) {
    case TFrameItem::Reserve: return &data_.Reserve;
    case TFrameItem::Bracket: return k < data_.Brackets.size() ? &data_.Brackets[k].ItemColor : nullptr;
    default: return k < data_.items.size() ? &data_.items[k] : nullptr;
  }
}

// Loads row i into the controls. No selection (-1) leaves them as they are, and so does a call
// made while an update is already running.
void TFountainFrame::SetData(int i) {
  if (i < 0 || updating_) return;
  updating_ = true;
  const TItemColor* item = ItemColour(i);
  for (QWidget* w : std::initializer_list<QWidget*>{CBoxCharCol, CBoxBackCol, CBBold, CBItalic, CBUnderline,
                                                    CBStrikeout, UnifyBKCol}) {
    // A row without an entry greys out the editing controls, which keep their old values. Reset
    // stays enabled, since it acts on the whole set and not on the row.
    w->setEnabled(item != nullptr);
  }
  if (item) {
    CBoxCharCol->SetColour(item->Color);
    CBoxBackCol->SetColour(item->BkColor);
    CBBold->setChecked(item->Style & fsBold);
    CBItalic->setChecked(item->Style & fsItalic);
    CBUnderline->setChecked(item->Style & fsUnderline);
    CBStrikeout->setChecked(item->Style & fsStrikeOut);
  }
  updating_ = false;
}

void TFountainFrame::ShowFirstItem() {
  // The signal is blocked and SetData called directly: when row 0 is already current,
  // setCurrentRow sends nothing, and after a reset the controls would go on showing the old
  // colours.
  const QSignalBlocker block(LBItemList);
  LBItemList->setCurrentRow(0);
  SetData(0);
}

// Takes over the colours and announces the change, but does not refresh the controls; ResetClick
// does that afterwards through ShowFirstItem.
void TFountainFrame::CopyColours(const TFountainData& from) {
  data_.CopyColours(from);
  Commit();
}

void TFountainFrame::LBItemListClick() { SetData(LBItemList->currentRow()); }

void TFountainFrame::CBoxCharColChange(TColor c) {
  if (updating_) return;
  if (TItemColor* item = ItemColour(LBItemList->currentRow())) {
    item->Color = c;
    Commit();
  }
}

void TFountainFrame::CBoxBackColChange(TColor c) {
  if (updating_) return;
  if (TItemColor* item = ItemColour(LBItemList->currentRow())) {
    item->BkColor = c;
    Commit();
  }
}

void TFountainFrame::CBStyleClick() {
  if (updating_) return;
  if (TItemColor* item = ItemColour(LBItemList->currentRow())) {
    // The style is rebuilt from all four boxes, not toggled bit by bit: with bold and underline
    // checked it becomes fsBold | fsUnderline, and any other bit it held is dropped.
    item->Style = static_cast<std::uint8_t>((CBBold->isChecked() ? fsBold : 0) | (CBItalic->isChecked() ? fsItalic : 0) |
                                            (CBUnderline->isChecked() ? fsUnderline : 0) |
                                            (CBStrikeout->isChecked() ? fsStrikeOut : 0));
    Commit();
  }
}

void TFountainFrame::UnifyBKColClick() {
  const int i = LBItemList->currentRow();
  // Row 0 is the source of the background, so there is nothing to copy onto it; the same test
  // covers -1, no selection.
  if (i <= 0 || updating_) return;
  TItemColor* item = ItemColour(i);
  const TItemColor* first = ItemColour(0);
  if (!item || !first) return;
  updating_ = true;
  item->BkColor = first->BkColor;
  CBoxBackCol->SetColour(item->BkColor);
  // Cleared before Commit, so that a receiver of Changed which calls SetFountainData still gets
  // its controls refreshed; SetData would return early otherwise.
  updating_ = false;
  Commit();
}

void TFountainFrame::ResetClick() {
  // Back to the colours shipped for this preset (what the factory file holds).
  CopyColours(BuiltInScheme().presets[static_cast<std::size_t>(preset_)].Fountain(kind_.kind));
  ShowFirstItem();
}

// The common end of every edit made here. fountain_ gets the data before the signal goes out, so
// receivers of Changed already find it up to date.
void TFountainFrame::Commit() {
  fountain_->SetData(data_);
  emit Changed();
}

}  // namespace lumora::huebox
