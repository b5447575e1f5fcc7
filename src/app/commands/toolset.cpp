/*
 * Edits a copy of the tool table in a grid of fields and gives it back through Table(). The
 * constructor fills the fields row by row; an event filter then remembers in row_ which row's path
 * or parameter field got the focus last, and the macro labels insert into that row's parameter
 * field. Closing by either button goes through done(), which writes corrected paths back into the
 * fields, so a caller that reads Table() after the dialog has run gets the corrected ones.
 */
#include "app/commands/toolset.h"

#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/commands/commanddialogs.h"
#include "app/common/dialogs.h"
#include "app/common/uitext.h"
#include "app/common/qttext.h"

namespace lumora::app {

namespace {

using ui::U;

// One label per row; the array's size is tied to kRows, so a larger kRows would leave null
// pointers at its end.
const char* const kRowLabels[TToolSet::kRows] = {"外部１", "外部２", "外部３", "外部４", "外部５", "外部６", "外部７"};

}  // namespace

TMacroLabel::TMacroLabel(const QString& text, bool singleClick, QWidget* parent)
    : QLabel(text, parent), singleClick_(singleClick) {
  setCursor(Qt::PointingHandCursor);
}

void TMacroLabel::mousePressEvent(QMouseEvent* event) {
  // A label made for single clicks reports on the press, without waiting for the release.
  if (singleClick_ && event->button() == Qt::LeftButton) emit activated();
  QLabel::mousePressEvent(event);
}

void TMacroLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  // The first click of a double click has already done a single-click label's work.
  if (!singleClick_ && event->button() == Qt::LeftButton) emit activated();
  // The event is not passed on to the base class: QWidget answers a double click by calling
  // mousePressEvent, which would make a single-click label report a second time.
  event->accept();
}

TToolSet::TToolSet(const TToolTable& table, TMessageDialogs& messages, TCommandDialogs& dialogs, QWidget* parent)
    : QDialog(parent), messages_(messages), dialogs_(dialogs) {
  setObjectName("TToolSet");
  setWindowTitle(U("外部ツールの設定"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  // Holds the dialog at the size its layout asks for, so the minimum widths of the fields below
  // decide how wide it gets.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(3);
  grid->addWidget(new QLabel(U("表示名称"), this), 0, 1);
  grid->addWidget(new QLabel(U("起動パス"), this), 0, 2);
  grid->addWidget(new QLabel(U("パラメータ"), this), 0, 4);
  auto* saveHeader = new QLabel(U("実行前に\n上書き保存"), this);
  saveHeader->setAlignment(Qt::AlignCenter);
  grid->addWidget(saveHeader, 0, 5);
  grid->addWidget(new QLabel(U("出力"), this), 0, 6);
  // Field widths are counted in full-width characters of the current font, 7 for a caption and 16
  // for a path, so they grow with the font.
  const int charWidth = fontMetrics().horizontalAdvance(QChar(0x3042));
  auto field = [this](const QString& name, int width) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMinimumWidth(width);
    return e;
  };
  for (int i = 0; i < kRows; ++i) {
    const int n = i + 1;
    const int r = i + 1;
    grid->addWidget(new QLabel(U(kRowLabels[i]), this), r, 0);
    Cap[i] = field(QString("Cap%1").arg(n), charWidth * 7);
    Path[i] = field(QString("Path%1").arg(n), charWidth * 16);
    Par[i] = field(QString("Par%1").arg(n), charWidth * 14);
    FO[i] = new QPushButton("...", this);
    FO[i]->setObjectName(QString("FO%1").arg(n));
    // In a dialog a focused auto-default button becomes the default one. Without this, Enter on a
    // browse button would open the file dialog instead of pressing OK.
    FO[i]->setAutoDefault(false);
    // A click leaves the focus, and the selection, in the path field.
    FO[i]->setFocusPolicy(Qt::TabFocus);
    FO[i]->setFixedWidth(fontMetrics().horizontalAdvance("....") + 12);
    CBSave[i] = new QCheckBox(this);
    CBSave[i]->setObjectName(QString("CBSave%1").arg(n));
    grid->addWidget(Cap[i], r, 1);
    grid->addWidget(Path[i], r, 2);
    grid->addWidget(FO[i], r, 3);
    grid->addWidget(Par[i], r, 4);
    grid->addWidget(CBSave[i], r, 5, Qt::AlignCenter);
    Out[i] = new QComboBox(this);
    Out[i]->setObjectName(QString("Out%1").arg(n));
    // The order of the labels matters: the index of the chosen item is stored as the row's output
    // and later cast to TToolOutput.
    for (std::string_view label : kToolOutputLabels) Out[i]->addItem(U(label));
    grid->addWidget(Out[i], r, 6);
    const TToolSlot& row = table[static_cast<std::size_t>(i)];
    if (!row.caption.empty()) Cap[i]->setText(FromUtf8(row.caption));
    if (!row.path.empty()) Path[i]->setText(FromUtf8(row.path));
    if (!row.params.empty()) Par[i]->setText(FromUtf8(row.params));
    CBSave[i]->setChecked(row.saveFirst);
    Out[i]->setCurrentIndex(row.output);
    // Both fields of a row are watched, so entering the path also makes the row's parameter field
    // the target of the macro labels.
    Path[i]->installEventFilter(this);
    Par[i]->installEventFilter(this);
    connect(FO[i], &QPushButton::clicked, this, [this, n] { FOClick(n); });
  }
  // The example: an editor started on the caret's line of the file.
  const int example = kRows + 1;
  grid->addWidget(new QLabel(U("例"), this), example, 0);
  const char* exampleTexts[] = {"エディタ", "/usr/bin/gedit", "+$Line \"$Path$File\""};
  // Column 3 is left out because it holds the browse buttons, and the example has none.
  const int exampleColumns[] = {1, 2, 4};
  for (int k = 0; k < 3; ++k) {
    auto* e = new QLineEdit(U(exampleTexts[k]), this);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setEnabled(false);
    grid->addWidget(e, example, exampleColumns[k]);
  }
  layout->addLayout(grid);
  layout->addWidget(new QLabel(U("※ファイル名，パス名は，ダブルクオーテーションで囲んでください。"), this));

  auto* panel = new QGroupBox(U("パラメータに含めることができる記号［実行時に置換。文字をダブルクリックすると入力。］"), this);
  panel->setObjectName("MacroPanel");
  auto* macros = new QGridLayout(panel);
  macros->setHorizontalSpacing(24);
  // MacroLabels holds 8 pointers, so the label table must not be longer. The grid fills downwards
  // in columns of four: k = 5 lands in row 1, column 1. Row 4 stays free for Label27 below.
  for (std::size_t k = 0; k < kToolMacroLabels.size(); ++k) {
    const QString text = FromUtf8(kToolMacroLabels[k]);
    auto* label = new TMacroLabel(text, text.startsWith("$Time"), panel);
    label->setObjectName(QString("MacroLabel%1").arg(k + 1));
    MacroLabels[k] = label;
    macros->addWidget(label, static_cast<int>(k % 4), static_cast<int>(k / 4));
    connect(label, &TMacroLabel::activated, this, [this, text] { LabelDblClick(text); });
  }
  Label27 = new TMacroLabel(U("選択文字列を<\">で囲む"), false, panel);
  Label27->setObjectName("Label27");
  macros->addWidget(Label27, 4, 0, 1, 2);
  connect(Label27, &TMacroLabel::activated, this, &TToolSet::Label27DblClick);
  layout->addWidget(panel);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BitBtn1 = new QPushButton("OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(U("キャンセル"), this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setAutoDefault(false);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Takes the texts just as they stand in the fields. Paths are corrected in done(), so a call
// before closing returns them as typed.
TToolTable TToolSet::Table() const {
  TToolTable table;
  for (int i = 0; i < kRows; ++i) {
    TToolSlot& row = table[static_cast<std::size_t>(i)];
    row.caption = Cap[i]->text().toStdString();
    row.path = Path[i]->text().toStdString();
    row.params = Par[i]->text().toStdString();
    row.saveFirst = CBSave[i]->isChecked();
    row.output = Out[i]->currentIndex();
  }
  return table;
}

// Only notes the row and passes the event on, so the field still handles its focus as usual. row_
// keeps its value when the focus moves elsewhere, for instance to a caption field.
bool TToolSet::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (int i = 0; i < kRows; ++i) {
      if (watched == Path[i] || watched == Par[i]) ParEnter(i + 1);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TToolSet::ParEnter(int n) { row_ = n; }

void TToolSet::FOClick(int n) {
  QLineEdit* path = Path[n - 1];
  // What the chosen program replaces: the selection, or nothing at the caret.
  const int start = path->hasSelectedText() ? path->selectionStart() : path->cursorPosition();
  const int length = path->hasSelectedText() ? static_cast<int>(path->selectedText().size()) : 0;
  const QString chosen = dialogs_.ProgramFileName(this, U("すべてのファイル (*)"));
  if (chosen.isEmpty()) return;
  path->setSelection(start, length);
  path->insert(chosen);
  QLineEdit* cap = Cap[n - 1];
  // A caption already typed is kept. An empty one is taken from the whole path field after the
  // insertion, not from the chosen name alone.
  if (cap->text().isEmpty()) cap->setText(FromUtf8(FileNamePart(path->text().toStdString())));
}

void TToolSet::LabelDblClick(const QString& labelText) {
  if (row_ < 1 || row_ > kRows) return;
  // The macro is the label's text up to the first blank, leading blanks ignored: "$Line  text"
  // gives "$Line". The insertion replaces a selection in the parameter field; with no row entered
  // yet, nothing happens.
  const QString macro = labelText.section(QChar(' '), 0, 0, QString::SectionSkipEmpty);
  Par[row_ - 1]->insert(macro);
}

void TToolSet::Label27DblClick() {
  if (row_ < 1 || row_ > kRows) return;
  QLineEdit* par = Par[row_ - 1];
  // With a b selected the field gets "a b" in quotes. With nothing selected a bare pair of quotes
  // goes in at the caret.
  par->insert("\"" + par->selectedText() + "\"");
}

// Accept, reject and the close button all end up here. The fields are updated before the warning
// and before the dialog closes, so the user sees the corrected path behind the message.
void TToolSet::done(int result) {
  TToolTable table = Table();
  NormalizeToolPaths(table);
  for (int i = 0; i < kRows; ++i) {
    const QString normalized = FromUtf8(table[static_cast<std::size_t>(i)].path);
    // setText moves the caret and clears the field's undo history, so an unchanged path is left
    // alone.
    if (Path[i]->text() != normalized) Path[i]->setText(normalized);
  }
  if (const auto warning = ToolPathWarning(table)) messages_.Show(this, TMessageKind::Warning, FromUtf8(*warning));
  QDialog::done(result);
}

}  // namespace lumora::app
