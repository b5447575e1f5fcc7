/*
 * Moves a colour scheme between a file, the edit controls and three live previews. LoadScheme
 * reads the file and SetScheme puts the result into the boxes and frames, which then hold the
 * working copy. Scheme reads that copy back, both for saving and for IsModified, which compares it
 * with saved_. A changed box or frame updates just its own preset's preview, while a page change
 * gives the previews that page's sample text and fountains. Page numbers double as TFountainKind
 * values, with page 0 for the basic colours, so the order in which pages are added matters.
 */
#include "huebox/hueboxform.h"

#include <QCloseEvent>
#include <QEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/document/marlfileunit.h"
#include "core/shell/datafiles.h"
#include "core/shell/marlini.h"
#include "editor/view/accessiblenames.h"
#include "editor/view/basiccolours.h"
#include "editor/view/teditor.h"
#include "huebox/colourbox.h"
#include "huebox/fountainframe.h"
#include "app/common/uitext.h"

namespace lumora::huebox {
namespace {

using ui::U;

// Sample files are ours, and small; a larger one is not shown whole.
constexpr qint64 kMaxSampleSize = 1 << 20;

// Both tables must keep the order of TBasicColour, since BuildBasicPage casts the index to that
// type. The preset number plus one is appended to the name: index 4 in preset 1 gives "CBURL2".
constexpr const char* kBoxNames[kBasicColourCount] = {"CBBackColor", "CBCharColor", "CBSelect", "CBSelectBK", "CBURL",
                                                       "CBMail",      "CBEOF",       "CBRET",    "CBUnderline"};
constexpr const char* kBoxLabels[kBasicColourCount] = {"背景色：", "文字色：",       "選択色：",       "選択背景色：",
                                                        "ＵＲＬ：", "メール：", "ＥＯＦマーク：", "リターンマーク：",
                                                        "アンダーライン："};

// Every colour black and every fountain fresh: what the boxes and frames hold
// before a file is read onto them.
TColourScheme StartScheme() {
  TColourScheme s;
  for (auto& p : s.presets) {
    p.basic.fill(clBlack);
    for (int k = 0; k < 4; ++k) p.fountains[static_cast<std::size_t>(k)] = FreshFountain(kFountainKinds[k]);
  }
  return s;
}

// Never fails: when the sample can't be shown, the returned text is the path and the reason, so
// the preview itself tells the user. A file of exactly 1048576 bytes is still read. A false result
// and a TFileError from LoadFile end in the same message.
std::string SampleText(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile()) return (path + U("\r\nが見つかりません")).toStdString();
  if (info.size() > kMaxSampleSize) return (path + U("\r\nは見本としては大きすぎます")).toStdString();
  std::string text;
  try {
    TMarlFileUnit reader;
    if (reader.LoadFile(path.toStdString(), text)) return text;
  } catch (const TFileError&) {
  }
  return (path + U("\r\nを読み込めません")).toStdString();
}

}  // namespace

TForm1::TForm1(THueboxDialogs* dialogs, const QString& dataDir, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), dataDir_(dataDir) {
  // Previews show the desktop colours as Lumora paints them.
  editor::UseDesktopPalette();
  // A dialogs object passed in stays the caller's and must outlive the window; only the fallback
  // made here is owned.
  if (!dialogs_) {
    ownDialogs_ = std::make_unique<TQtHueboxDialogs>();
    dialogs_ = ownDialogs_.get();
  }
  setObjectName("TForm1");
  setWindowTitle(U("エディタ色設定"));

  auto* previews = new QHBoxLayout;
  const char* headings[kPresetCount] = {"［標準］の設定", "［トワイライト］の設定", "［ブルー］の設定"};
  editor::TEditor** editors[kPresetCount] = {&Editor1, &Editor2, &Editor3};
  for (int p = 0; p < kPresetCount; ++p) {
    // The previews are made before the pages, because loading a scheme and showing a page both
    // write to all three.
    auto* e = new editor::TEditor(this);
    e->setObjectName(QString("Editor%1").arg(p + 1));
    editor::MarkOptions marks;
    marks.RetMark = marks.EofMark = marks.Underline = true;
    e->SetMarks(marks);
    *editors[p] = e;
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(U(headings[p]), this));
    column->addWidget(e, 1);
    previews->addLayout(column, 1);
  }

  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  // The basic page must come first and the frame pages in the order of the kinds' values, 1 to 4.
  // ShowPageFountains casts the tab index straight to a kind, so a page moved here would colour
  // the previews with another language's fountain.
  BuildBasicPage();
  BuildFramePage(TFountainKind::Html, "HTML");
  BuildFramePage(TFountainKind::Delphi, "Delphi");
  BuildFramePage(TFountainKind::Perl, "Perl");
  BuildFramePage(TFountainKind::Cpp, "C++/C");

  Button1 = new QPushButton(U("初期状態に戻す(&R)"), this);
  Button1->setObjectName("Button1");
  Button2 = new QPushButton(U("キャンセル(&C)"), this);
  Button2->setObjectName("Button2");
  Button3 = new QPushButton(U("O&K"), this);
  Button3->setObjectName("Button3");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addStretch();
  buttons->addWidget(Button3);
  buttons->addWidget(Button2);

  auto* all = new QVBoxLayout(this);
  all->addLayout(previews, 2);
  all->addWidget(Label1);
  all->addWidget(PageControl1, 3);
  all->addLayout(buttons);

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  // The window's cancel button answers Esc.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &TForm1::Button2Click);
  // Connected only after the pages exist. Adding the first tab already emits currentChanged, and
  // the handler would then run with frames still to be built; the constructor makes the first call
  // itself.
  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);
  resize(960, 720);

  // FormCreate: the scheme, the plain sample in every preview, item 0 in
  // every frame (LoadScheme shows it).
  PageControl1Change(0);
  LoadScheme();
  editor::NameControlsForScreenReaders(this, {{"PageControl1", "設定の種類"}, {"LBItemList", "色分けの項目"}});
}

TForm1::~TForm1() = default;

void TForm1::BuildBasicPage() {
  auto* page = new QWidget(PageControl1);
  auto* row = new QHBoxLayout(page);
  const char* captions[kPresetCount] = {"標準(&H)", "トワイライト(&T)", "ブルー(&B)"};
  for (int p = 0; p < kPresetCount; ++p) {
    auto* group = new QGroupBox(U(captions[p]), page);
    auto* grid = new QGridLayout(group);
    for (int c = 0; c < kBasicColourCount; ++c) {
      auto* box = new TColourBox(false, group);
      box->setObjectName(QString("%1%2").arg(kBoxNames[c]).arg(p + 1));
      box->setProperty("tag", p);
      auto* label = new QLabel(U(kBoxLabels[c]), group);
      label->setBuddy(box);
      grid->addWidget(label, c, 0);
      grid->addWidget(box, c, 1);
      boxes_[static_cast<std::size_t>(p)][c] = box;
      // p and c are captured by value, so that each box keeps reporting its own preset and colour
      // after the loops have moved on.
      connect(box, &TColourBox::ColourChanged, this, [this, p, c] { BoxChanged(p, static_cast<TBasicColour>(c)); });
    }
    grid->setRowStretch(kBasicColourCount, 1);
    row->addWidget(group, 1);
  }
  PageControl1->addTab(page, U("標準設定"));
}

void TForm1::BuildFramePage(TFountainKind kind, const char* caption) {
  auto* page = new QWidget(PageControl1);
  auto* row = new QHBoxLayout(page);
  const TFrameKind& info = FrameKind(kind);
  const QString base = QString::fromLatin1(info.className + 1);  // "FrameHTMLFountain"
  // The frames' names: the class name + 1, then the bare name + 1 and + 2.
  const QString names[kPresetCount] = {QString::fromLatin1(info.className) + "1", base + "1", base + "2"};
  for (int p = 0; p < kPresetCount; ++p) {
    auto* frame = new TFountainFrame(kind, p, page);
    frame->setObjectName(names[p]);
    // Kinds start at 1 and the array at 0, hence the minus one, which Frame repeats when it looks
    // a frame up.
    frames_[static_cast<std::size_t>(kind) - 1][static_cast<std::size_t>(p)] = frame;
    connect(frame, &TFountainFrame::Changed, this, [this, frame] { FrameChanged(frame); });
    row->addWidget(frame, 1);
  }
  PageControl1->addTab(page, QString::fromUtf8(caption));
}

editor::TEditor* TForm1::Preview(int preset) const {
  return preset == 1 ? Editor2 : preset == 2 ? Editor3 : Editor1;
}

// None has no frames and gives null. Other kinds must be 1 to 4 and the preset 0 to 2, as the
// array access is unchecked.
TFountainFrame* TForm1::Frame(TFountainKind kind, int preset) const {
  if (kind == TFountainKind::None) return nullptr;
  return frames_[static_cast<std::size_t>(kind) - 1][static_cast<std::size_t>(preset)];
}

TColourScheme TForm1::Scheme() const {
  TColourScheme s;
  for (int p = 0; p < kPresetCount; ++p) {
    auto& preset = s.presets[static_cast<std::size_t>(p)];
    for (int c = 0; c < kBasicColourCount; ++c) preset.basic[c] = boxes_[static_cast<std::size_t>(p)][c]->Colour();
    for (TFountainKind kind : kFountainKinds) preset.Fountain(kind) = Frame(kind, p)->FountainData();
  }
  return s;
}

// The previews are refreshed once at the end, after every control has its new value: first the
// basic colours, then the fountains of the page shown.
void TForm1::SetScheme(const TColourScheme& scheme) {
  for (int p = 0; p < kPresetCount; ++p) {
    const auto& preset = scheme.presets[static_cast<std::size_t>(p)];
    for (int c = 0; c < kBasicColourCount; ++c) boxes_[static_cast<std::size_t>(p)][c]->SetColour(preset.basic[c]);
    for (TFountainKind kind : kFountainKinds) Frame(kind, p)->SetFountainData(preset.Fountain(kind));
  }
  ApplyBoxesToPreviews();
  ShowPageFountains();
}

QString TForm1::UserFile() const { return QString::fromStdString(UserSchemePath()); }

QString TForm1::FactoryFile() const {
  if (!dataDir_.isEmpty()) return dataDir_ + "/" + kFactorySchemeName;
  return QString::fromStdString(FactorySchemePath(QCoreApplication::applicationDirPath().toStdString()));
}

QString TForm1::SampleFile(const char* name) const {
  if (!dataDir_.isEmpty()) return dataDir_ + "/" + name;
  return QString::fromStdString(ShippedFilePath(QCoreApplication::applicationDirPath().toStdString(), name));
}

void TForm1::EnsureUserFolders() { TMarlIniUnit::PrepareUserFolder(); }

// False only when the user folder can't be prepared, and then the controls and saved_ are left as
// they were. A missing or damaged file still counts as loaded, with a notice in Label1 or a
// warning.
bool TForm1::LoadScheme() {
  try {
    EnsureUserFolders();
  } catch (const TUserFolderError& e) {
    dialogs_->Error(this, QString::fromStdString(e.what()));
    return false;
  }
  const QString user = UserFile();
  const bool haveUser = QFileInfo(user).isFile();
  // The user's file wins when it is a regular file. If a folder has that name, haveUser is false
  // and notAFile true: the factory file is read instead, and the user is warned.
  const QString path = haveUser ? user : FactoryFile();
  // Something that is no file (a FIFO, a folder) in the file's place is not
  // "no file yet".
  const bool notAFile = !haveUser && QFileInfo::exists(user);
  Label1->setText(haveUser    ? "IniFile:" + user
                  : notAFile ? U("個人用Iniファイルが通常のファイルではないため，読み込まずにデフォルト設定で起動しました。")
                             : U("個人用Iniファイルがまだ作成されていません。デフォルト設定で起動しました。"));
  if (notAFile) dialogs_->Warning(this, user + "\r" + U("は通常のファイルではないため，読み込めません。"));
  // With no file at all, the colours we ship rather than black on black.
  // A reload starts afresh too, so that it discards every unsaved change.
  TColourScheme scheme = QFileInfo(path).isFile() ? StartScheme() : BuiltInScheme();
  // The file is read over the starting scheme, and the names of the colour data that could not be
  // read come back. They are reported last, when the window already shows the result.
  const std::vector<std::string> damaged = ReadScheme(TSchemeText::Load(path.toStdString()), scheme);
  SetScheme(scheme);
  // Taken from the controls rather than from the local scheme, because IsModified reads the
  // controls too. Both sides thus pass through the same boxes and frames, and a fresh load
  // compares as unchanged.
  saved_ = Scheme();
  for (const auto& kindFrames : frames_) {
    for (TFountainFrame* f : kindFrames) f->ShowFirstItem();
  }
  if (!damaged.empty()) {
    QString list;
    for (const auto& d : damaged) list += "\r\n" + QString::fromStdString(d);
    dialogs_->Warning(this, path + U("\r\nの次の色分けデータは壊れているため読み込めませんでした。"
                                     "色の設定されていない状態で始めます。") +
                                list);
  }
  return true;
}

bool TForm1::SaveScheme() {
  // Always the user's own file, also when the factory file was read.
  try {
    // Both failures are shown here and return before saved_ is updated, so the changes still count
    // as unsaved. The call below needs its namespace, as the member of the same name hides the
    // free function.
    EnsureUserFolders();
    ::lumora::SaveScheme(UserFile().toStdString(), Scheme());
  } catch (const TUserFolderError& e) {
    dialogs_->Error(this, QString::fromStdString(e.what()));
    return false;
  } catch (const TFileError& e) {
    dialogs_->Error(this, QString::fromStdString(e.what()));
    return false;
  }
  saved_ = Scheme();
  Label1->setText("IniFile:" + UserFile());
  return true;
}

void TForm1::ApplyBoxesToPreviews() {
  for (int p = 0; p < kPresetCount; ++p) {
    TBasicColours basic{};
    for (int c = 0; c < kBasicColourCount; ++c) basic[c] = boxes_[static_cast<std::size_t>(p)][c]->Colour();
    editor::TEditor* e = Preview(p);
    e->SetColors(editor::WithBasicColours(e->Colors(), basic));
  }
}

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
    // Only once the window is built: a palette may come while it is.
    const auto& last = boxes_[kPresetCount - 1];
    // Boxes are filled in preset and colour order after the previews are made, so a last box that
    // is not null means that all the others exist.
    if (last[kBasicColourCount - 1] && Preview(kPresetCount - 1)) ApplyBoxesToPreviews();
  }
}

void TForm1::BoxChanged(int preset, TBasicColour c) {
  TBasicColourReading one;
  // Only this one entry of the reading is set, so the preview's colours are updated for the box
  // that changed and not for all nine.
  one[c] = boxes_[static_cast<std::size_t>(preset)][c]->Colour();
  editor::TEditor* e = Preview(preset);
  e->SetColors(editor::WithBasicColours(e->Colors(), one));
}

void TForm1::FrameChanged(TFountainFrame* frame) {
  // Setting the fountain again drops the colours the preview remembers.
  if (PageControl1->currentIndex() == static_cast<int>(frame->Kind())) {
    Preview(frame->Preset())->SetTokenStyler(frame->Fountain());
  }
}

void TForm1::ShowPageFountains() {
  const int page = PageControl1->currentIndex();
  for (int p = 0; p < kPresetCount; ++p) {
    // Page 0 has no fountain, so the previews there show the basic colours alone. The fountain
    // stays owned by its frame and the preview gets a plain pointer.
    Preview(p)->SetTokenStyler(page <= 0 ? nullptr : Frame(static_cast<TFountainKind>(page), p)->Fountain());
  }
}

void TForm1::PageControl1Change(int page) {
  // QTabWidget reports -1 when no tab is current, and kSampleNames has entries for 0 to 4 only.
  if (page < 0 || page > 4) return;
  const std::string text = SampleText(SampleFile(kSampleNames[page]));
  ShowPageFountains();
  for (int p = 0; p < kPresetCount; ++p) {
    editor::TEditor* e = Preview(p);
    e->SetText(text);
    editor::ViewOptions view = e->View();
    view.Url = view.Mail = true;
    e->SetView(view);
  }
}

// Goes back to the user's file if there is one, not to the factory colours, and does so without
// asking.
void TForm1::Button1Click() { LoadScheme(); }

void TForm1::Button2Click() { close(); }

void TForm1::Button3Click() {
  // A successful save makes saved_ equal to the controls, so the closeEvent that follows asks
  // nothing. After a failed one the window stays open with the changes in it.
  if (SaveScheme()) close();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Every way out but O&K: unsaved changes are never lost without asking.
  if (IsModified()) {
    switch (dialogs_->AskSaveChanges(this, U("色の設定が変更されています。保存しますか？"))) {
      case TCloseAnswer::Save:
        // SaveScheme has already shown the error. Ignoring the event keeps the window open, so the
        // user can try again or discard.
        if (!SaveScheme()) {
          event->ignore();
          return;
        }
        break;
      case TCloseAnswer::Discard: break;
      case TCloseAnswer::Stay:
        event->ignore();
        return;
    }
  }
  event->accept();
}

}  // namespace lumora::huebox
