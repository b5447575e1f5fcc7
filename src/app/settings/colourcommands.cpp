/*
 * Keeps the editor's basic colours and its syntax styler in step with a colour-scheme file and two
 * groups of checkable actions. The checked actions are the only record of the current preset and
 * fountain, so AddCommands must run before anything that selects or queries them, and before
 * AddToViewMenu. Choosing a preset reads the scheme for the basic colours and again for the four
 * fountains. Huebox runs as a separate process, and its end triggers the same reading for the
 * preset checked at that moment. Font sizes all pass through SetFontSize, which tells the window
 * through signals.
 */
#include "app/settings/colourcommands.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QMenu>
#include <QProcess>

#include "app/common/commandsink.h"
#include "app/common/dialogs.h"
#include "core/settings/colourscheme.h"
#include "core/shell/profilefile.h"
#include "editor/fountains/fountain.h"
#include "editor/view/basiccolours.h"
#include "editor/view/teditor.h"
#include "app/common/uitext.h"

namespace lumora::app {
namespace {

using ui::U;

// The position in this table is the preset number that is handed to the scheme readers.
constexpr const char* kPresetCommands[3] = {"BkColStandard", "BKColTwilight", "BKColBlue"};
// The position is the numeric value of TFountainKind, with 0 for no colouring, so the order must
// follow that enum.
constexpr const char* kFountainCommands[5] = {"FStandard", "FHTML", "FDelphi", "FPerl", "FCPP"};
constexpr int kFontSizes[10] = {1, 3, 5, 7, 10, 13, 15, 20, 30, 40};

// A font sized in pixels reports -1 points; the font actually resolved then supplies the size.
int PointSize(const QFont& f) {
  const int points = f.pointSize();
  return points > 0 ? points : QFontInfo(f).pointSize();
}

}  // namespace

// The fountains start with built-in data and keep it until LoadSyntaxColours copies the scheme
// over it. Kind k sits at element k - 1, as None has no fountain. The action pointers stay null
// until AddCommands.
TColourCommands::TColourCommands(editor::TEditor* editor1, TMessageDialogs& messages, QWidget* dialogParent,
                                 QObject* parent)
    : QObject(parent), editor1_(editor1), messages_(messages), dialogParent_(dialogParent) {
  for (int k = 0; k < 4; ++k) fountains_[static_cast<std::size_t>(k)] = editor::MakeFountain(InitialFountain(kFountainKinds[k]));
}

TColourCommands::~TColourCommands() {
  if (huebox_ && huebox_->state() != QProcess::NotRunning) {
    // The user may still be editing in Huebox: leave it running rather than
    // have the process object's end kill it with its unsaved work.
    huebox_->disconnect(this);
    // Without a parent the process object is not deleted among this object's children.
    huebox_->setParent(nullptr);
    huebox_ = nullptr;
  }
}

void TColourCommands::AddCommands(TCommandSink& sink) {
  // The group is exclusive: checking one preset unchecks the others.
  presetGroup_ = new QActionGroup(this);
  for (int p = 0; p < 3; ++p) {
    QAction* a = sink.AddCommand(kPresetCommands[p]);
    a->setCheckable(true);
    a->setData(p);
    presetGroup_->addAction(a);
    presetActions_[static_cast<std::size_t>(p)] = a;
    // The connection is to triggered, which setChecked does not emit, so CheckPreset can tick an
    // action without starting the command again. The fountain actions below rely on the same.
    connect(a, &QAction::triggered, this, [this, p] { ChoosePreset(p); });
  }
  presetActions_[0]->setChecked(true);
  QAction* editorColor = sink.AddCommand("EditorColor");
  editorColor->setData(0);
  connect(editorColor, &QAction::triggered, this, [this] { ChoosePreset(0); });

  fountainGroup_ = new QActionGroup(this);
  for (int k = 0; k < 5; ++k) {
    QAction* a = sink.AddCommand(kFountainCommands[k]);
    a->setCheckable(true);
    a->setData(k);
    fountainGroup_->addAction(a);
    fountainActions_[static_cast<std::size_t>(k)] = a;
    connect(a, &QAction::triggered, this, [this, k] { SelectFountain(k); });
  }
  fountainActions_[0]->setChecked(true);

  hueboxAction_ = sink.AddCommand("Hueboxting");
  connect(hueboxAction_, &QAction::triggered, this, &TColourCommands::RunHuebox);

  connect(sink.AddCommand("SizeLarger"), &QAction::triggered, this,
          &TColourCommands::SizeLarger);
  connect(sink.AddCommand("SizeSmaller"), &QAction::triggered, this,
          &TColourCommands::SizeSmaller);
  for (int size : kFontSizes) {
    QAction* a = sink.AddCommand(QString::asprintf("FntSize%02d", size));
    a->setData(size);
    connect(a, &QAction::triggered, this, [this, size] {
      SetFontSize(size);
      // SettingsChanged is emitted here rather than in SetFontSize, so a plain call of that method
      // does not ask for the settings to be written.
      emit SettingsChanged();
    });
  }
  // These two get no handler; AddToViewMenu turns them into the titles of submenus.
  sink.AddCommand("LetterSize");
  sink.AddCommand("SpecifySize");
}

// QAction::setMenu does not take ownership, so each new menu is given a parent menu that deletes
// it. The names must match those AddCommands registered, including the two-digit form: size 5 is
// FntSize05.
void TColourCommands::AddToViewMenu(QMenu* view, const TCommandSink& sink) {
  auto command = [&sink](const char* name) { return sink.Action(QString::fromLatin1(name)); };
  QAction* letterSize = command("LetterSize");
  auto* sizes = new QMenu(letterSize->text(), view);
  letterSize->setMenu(sizes);
  sizes->addAction(command("SizeLarger"));
  sizes->addAction(command("SizeSmaller"));
  sizes->addSeparator();
  QAction* specify = command("SpecifySize");
  auto* numbers = new QMenu(specify->text(), sizes);
  specify->setMenu(numbers);
  for (int size : kFontSizes) numbers->addAction(command(qPrintable(QString::asprintf("FntSize%02d", size))));
  sizes->addAction(specify);
  view->addAction(letterSize);

  auto* colouring = view->addMenu(hueboxAction_->text());
  colouring->addAction(hueboxAction_);
  colouring->addSeparator();
  for (QAction* a : fountainActions_) colouring->addAction(a);

  QAction* editorColor = command("EditorColor");
  auto* presets = new QMenu(editorColor->text(), view);
  editorColor->setMenu(presets);
  for (QAction* a : presetActions_) presets->addAction(a);
  view->addAction(editorColor);
}

QString TColourCommands::ProgramDir() const {
  return programDir_.isEmpty() ? QCoreApplication::applicationDirPath() : programDir_;
}

QString TColourCommands::HueboxPath() const {
  return hueboxPath_.isEmpty() ? ProgramDir() + "/huebox" : hueboxPath_;
}

QString TColourCommands::ColourSchemePath() const {
  // The leading qualifier is needed: inside the class, the plain name would find this method
  // instead of the core function.
  return QString::fromStdString(::lumora::ColourSchemePath(ProgramDir().toStdString()));
}

int TColourCommands::CurrentPreset() const {
  if (presetActions_[2]->isChecked()) return 2;
  if (presetActions_[1]->isChecked()) return 1;
  return 0;
}

// Searching downward leaves None as the answer when no real fountain is checked.
TFountainKind TColourCommands::CurrentFountainKind() const {
  for (int k = 4; k > 0; --k) {
    if (fountainActions_[static_cast<std::size_t>(k)]->isChecked()) return static_cast<TFountainKind>(k);
  }
  return TFountainKind::None;
}

// The kind must not be None: 0 - 1 wraps around in the unsigned index and lands far outside the
// four elements.
const editor::TFountain& TColourCommands::Fountain(TFountainKind kind) const {
  return *fountains_[static_cast<std::size_t>(kind) - 1];
}

// Only the basic colours are applied; the fountains keep their data until LoadSyntaxColours is
// called. No SettingsChanged goes out, so restoring a value does not cause it to be stored again.
void TColourCommands::RestorePreset(std::optional<int> stored) {
  if (!stored) return;
  const int preset = *stored;
  CheckPreset(preset);
  ApplyBasicColours(preset);
}

void TColourCommands::ChoosePreset(int preset) {
  CheckPreset(preset);
  ApplyBasicColours(preset);
  // The current fountain is selected again before its colours are loaded; LoadSyntaxColours then
  // sets the styler once more, so the editor ends up with the new data.
  SelectFountain(static_cast<int>(CurrentFountainKind()));
  LoadSyntaxColours(preset);
  emit SettingsChanged();
}

// Anything but 1 or 2 checks the first action, so a stored 7 cannot index past the three presets.
void TColourCommands::CheckPreset(int preset) {
  presetActions_[static_cast<std::size_t>(preset == 1 || preset == 2 ? preset : 0)]->setChecked(true);
}

// The scheme is read from disk on each call, which is how changes saved by Huebox are picked up.
// The editor's present colours are the base the preset is laid over.
void TColourCommands::ApplyBasicColours(int preset) {
  const TSchemeText text = TSchemeText::Load(ColourSchemePath().toStdString());
  editor1_->SetColors(editor::WithBasicColours(editor1_->Colors(), ReadBasicColours(text, preset)));
}

void TColourCommands::LoadSyntaxColours(int preset) {
  const TSchemeText text = TSchemeText::Load(ColourSchemePath().toStdString());
  const std::array<TFountainData, 4> read = ReadSyntaxColours(text, preset);
  // The colours are copied into the existing fountains instead of replacing them, so the pointer
  // the editor holds stays valid.
  for (std::size_t k = 0; k < 4; ++k) fountains_[k]->CopyColours(read[k]);
  // Bracket strings decide where comments end: what the editor remembers of
  // its lines may no longer hold.
  editor1_->SetTokenStyler(editor1_->TokenStylerInUse());
}

// Numbers outside 0 to 4 are ignored. 0 takes the styler away and 3 selects fountains_[2]. The
// editor receives a bare pointer; the fountain still belongs to this object.
void TColourCommands::SelectFountain(int kind) {
  if (kind < 0 || kind > 4) return;
  fountainActions_[static_cast<std::size_t>(kind)]->setChecked(true);
  editor1_->SetTokenStyler(kind == 0 ? nullptr : fountains_[static_cast<std::size_t>(kind) - 1].get());
}

void TColourCommands::FountainForFileName(const QString& fileName) {
  SelectFountain(static_cast<int>(::lumora::FountainForFileName(fileName.toStdString())));
}

void TColourCommands::RunHuebox() {
  // A non-null huebox_ means one is starting or running; both ways of ending reset it to null.
  if (huebox_) return;
  const QString path = HueboxPath();
  const QFileInfo program(path);
  if (!program.isFile() || !program.isExecutable()) {
    messages_.Show(dialogParent_, TMessageKind::Warning, U("色設定ファイル（huebox）が見つかりません。"));
    return;
  }
  huebox_ = new QProcess(this);
  // Huebox writes to our own terminal: no pipe that could break when we end first.
  huebox_->setProcessChannelMode(QProcess::ForwardedChannels);
  huebox_->setWorkingDirectory(QDir::currentPath());
  connect(huebox_, &QProcess::finished, this, &TColourCommands::OnHueboxFinished);
  connect(huebox_, &QProcess::errorOccurred, this, [this, path](QProcess::ProcessError error) {
    // Only a failed start is handled here, because finished never follows it. After a crash
    // finished does arrive, and OnHueboxFinished cleans up.
    if (error != QProcess::FailedToStart || !huebox_) return;
    // The process object is still emitting this signal, so it may only be deleted once control is
    // back in the event loop.
    huebox_->deleteLater();
    huebox_ = nullptr;
    hueboxAction_->setEnabled(true);
    messages_.Show(dialogParent_, TMessageKind::Error, path + U("\r\nを起動できません。"));
  });
  // One Huebox at a time; the window goes on working meanwhile.
  hueboxAction_->setEnabled(false);
  // The start comes last because a failure can be reported from inside the call: the handler must
  // already be connected, and the action already disabled, for it to be enabled again properly.
  huebox_->start(path, QStringList());
}

// The exit code is not looked at, so the scheme is read again after a crash too. The preset and
// fountain are those checked now, which the user may have changed while Huebox ran.
void TColourCommands::OnHueboxFinished() {
  huebox_->deleteLater();
  huebox_ = nullptr;
  hueboxAction_->setEnabled(true);
  const int preset = CurrentPreset();
  ApplyBasicColours(preset);
  LoadSyntaxColours(preset);
  SelectFountain(static_cast<int>(CurrentFountainKind()));
  emit HueboxFinished();
}

// This only warns: the callers go on to change the size whatever the font is.
void TColourCommands::CheckFixedSys() {
  if (editor1_->EditorFont().family().compare("FixedSys", Qt::CaseInsensitive) == 0) {
    messages_.Show(dialogParent_, TMessageKind::Warning, U("フォントがFixedSysになっています。変更してください。"));
  }
}

// No limits are applied here; the caller must pass a size above 0, as Qt requires.
void TColourCommands::SetFontSize(int points) {
  QFont font = editor1_->EditorFont();
  font.setPointSize(points);
  editor1_->SetEditorFont(font);
  emit FontSizeChanged();
  emit StatusText(U("フォント:") + QString::number(points));
}

void TColourCommands::SizeLarger() {
  CheckFixedSys();
  // A limit, so that repeated presses cannot make a font no screen can show.
  const int size = PointSize(editor1_->EditorFont());
  // From 71 the size goes to 72, and there it stays; the next press changes nothing and emits no
  // signal.
  if (size < kMaxFontSize) SetFontSize(size + 1);
}

void TColourCommands::SizeSmaller() {
  CheckFixedSys();
  const int size = PointSize(editor1_->EditorFont());
  // A size of 1 is the floor, which keeps 0 from ever reaching setPointSize.
  if (size > 1) SetFontSize(size - 1);
}

}  // namespace lumora::app
