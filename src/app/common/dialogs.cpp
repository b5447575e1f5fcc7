/*
 * Shows the program's questions and messages as modal boxes and widens Qt's file dialog to fit its
 * contents. Confirm and Show translate the text and both go through RunBox, which maps the button
 * pressed to a TAnswer; Show drops that answer. FitFileDialog stands apart and works on a dialog
 * the caller has already built.
 */
#include "app/common/dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>

#include "app/common/uilanguage.h"
#include "app/common/uitext.h"

namespace lumora::app {
namespace {

// Blocks until the box is closed. A box with Yes and No but no Cancel leaves Esc to Qt, which
// takes the No button for it.
TAnswer RunBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text, TButtons buttons) {
  QMessageBox::StandardButtons b;
  switch (buttons) {
    case TButtons::Ok: b = QMessageBox::Ok; break;
    case TButtons::OkCancel: b = QMessageBox::Ok | QMessageBox::Cancel; break;
    case TButtons::YesNo: b = QMessageBox::Yes | QMessageBox::No; break;
    case TButtons::YesNoCancel: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case TButtons::Yes: b = QMessageBox::Yes; break;
  }
  QString shown = text;
  // The pair has to go first; otherwise "\r\n" would become two line breaks.
  shown.replace("\r\n", "\n").replace('\r', '\n');
  QMessageBox box(icon, title, shown, b, parent);
  // Esc and the close button answer Cancel where the box has one, so that a
  // question guarding unsaved work is never answered "No" by closing it.
  if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) box.setEscapeButton(cancel);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // This test must precede the comparisons: button() returns null for a button the box lacks, so a
  // null clicked would match Ok in a Yes/No box.
  if (clicked == nullptr) return TAnswer::Cancel;
  if (clicked == box.button(QMessageBox::Ok)) return TAnswer::Ok;
  if (clicked == box.button(QMessageBox::Yes)) return TAnswer::Yes;
  if (clicked == box.button(QMessageBox::No)) return TAnswer::No;
  return TAnswer::Cancel;
}

}  // namespace

TAnswer TQtMessageDialogs::Confirm(QWidget* parent, const QString& text, TButtons buttons) {
  return RunBox(parent, QMessageBox::Question, ui::U("確認"), ui::UiMessage(text), buttons);
}

void TQtMessageDialogs::Show(QWidget* parent, TMessageKind kind, const QString& text, TButtons buttons) {
  switch (kind) {
    case TMessageKind::Warning: RunBox(parent, QMessageBox::Warning, ui::U("警告"), ui::UiMessage(text), buttons); break;
    case TMessageKind::Error: RunBox(parent, QMessageBox::Critical, ui::U("エラー"), ui::UiMessage(text), buttons); break;
    // Information and every kind not named above share this box.
    default: RunBox(parent, QMessageBox::Information, ui::U("ルモラ"), ui::UiMessage(text), buttons); break;
  }
}

void TQtMessageDialogs::Beep() { QApplication::beep(); }

void FitFileDialog(QFileDialog& dialog) {
  auto* view = dialog.findChild<QTreeView*>("treeView");
  // The view is found by the object name Qt gives it in its own dialog. A native dialog has no
  // such child, and then nothing is changed.
  if (!view || !view->model()) return;
  QHeaderView* header = view->header();
  const QFontMetrics fm(view->font());
  const int pad = 3 * fm.height() / 2;
  // A sample with two-digit day, month and hour, plus two spare digits, stands for the widest date
  // the column has to show.
  const QString date =
      QLocale().toString(QDateTime(QDate(2000, 12, 31), QTime(23, 59)), QLocale::ShortFormat) + QStringLiteral("00");
  const int widths[] = {fm.horizontalAdvance(QStringLiteral("9999.99 KiB")) + pad,
                        fm.horizontalAdvance(QStringLiteral("Plain text document")) + pad, fm.horizontalAdvance(date) + pad};
  // The name column takes the space that is left, so the last column must not stretch as well.
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  int columns = 0;
  // Columns 1 to 3 take widths[0] to widths[2], in the order size, type, date. The count check
  // allows for a model with fewer columns.
  for (int c = 1; c <= 3 && c < header->count(); ++c) {
    header->setSectionResizeMode(c, QHeaderView::Interactive);
    header->resizeSection(c, widths[c - 1]);
    columns += widths[c - 1];
  }
  // The side bar as wide as its places' names ("コンピューター").
  int side = 0;
  if (auto* sidebar = dialog.findChild<QAbstractItemView*>("sidebar"); sidebar && sidebar->model()) {
    for (int r = 0; r < sidebar->model()->rowCount(); ++r) {
      side = std::max(side, fm.horizontalAdvance(sidebar->model()->index(r, 0).data().toString()));
    }
    side += 2 * pad;
    if (auto* splitter = dialog.findChild<QSplitter*>("splitter"); splitter && splitter->count() == 2) {
      const QList<int> sizes = splitter->sizes();
      // The side bar is only ever widened. The file list gets at least 1, since a size of 0 would
      // collapse it.
      if (sizes.value(0) < side) splitter->setSizes({side, std::max(sizes.value(1), 1)});
    }
  }
  // Room for the side bar, a readable name column and the three others.
  const int wanted = columns + side + fm.horizontalAdvance(QLatin1Char('x')) * 40 + 60;
  // The dialog grows but never shrinks. With an x 8 pixels wide, the name column and margins add
  // 380 to the other widths; a font height of 16 asks for at least 480 in height.
  if (dialog.width() < wanted) dialog.resize(wanted, std::max(dialog.height(), 30 * fm.height()));
}

}  // namespace lumora::app
