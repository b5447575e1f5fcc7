/*
 * Gives accessible names to the widgets of a window that have none. The names listed by the caller
 * go in first, then tab captions for the tab pages, then whatever can be found around each
 * remaining control. Every stage skips a widget that already has a name, so the order of the
 * stages decides which source wins.
 */
#include "editor/view/accessiblenames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QRegularExpression>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>

namespace lumora::editor {

namespace {

// The label just before w in the layout that holds it: to its left in a row,
// above it in a column, or in the column before it in a grid.
QLabel* LabelBeside(QLayout* layout, QWidget* w) {
  if (!layout) return nullptr;
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    const int at = grid->indexOf(w);
    // A grid that holds w settles the answer, with or without a label in the cell to the left.
    if (at >= 0) {
      int row = 0, col = 0, rowSpan = 0, colSpan = 0;
      grid->getItemPosition(at, &row, &col, &rowSpan, &colSpan);
      QLayoutItem* left = col > 0 ? grid->itemAtPosition(row, col - 1) : nullptr;
      return left ? qobject_cast<QLabel*>(left->widget()) : nullptr;
    }
  } else {
    const int at = layout->indexOf(w);
    if (at > 0) return qobject_cast<QLabel*>(layout->itemAt(at - 1)->widget());
    if (at == 0) return nullptr;
  }
  // w is not directly in this layout, so the nested layouts are searched in order. An item that is
  // not a layout passes null, which ends that branch at once.
  for (int i = 0; i < layout->count(); ++i) {
    if (QLabel* l = LabelBeside(layout->itemAt(i)->layout(), w)) return l;
  }
  return nullptr;
}

bool IsControl(const QWidget* w) {
  return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractScrollArea*>(w);
}

bool HasName(QWidget* w) {
  // accessibleName() returns just what was set on the widget. The interface also reports the name
  // Qt derives, from a button's caption for example, which should not be replaced.
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a && !a->text(QAccessible::Name).trimmed().isEmpty();
}

}  // namespace

QString SpokenCaption(QString caption) {
  caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));  // "開く(&O)"
  // A doubled ampersand stands for a real one. It is parked as \x01 while the mnemonic marks are
  // removed, so "A && B(&C)" becomes "A & B".
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(QLatin1Char('&'));
  caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  caption = caption.trimmed();
  while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QChar(0xFF1A))) caption.chop(1);
  return caption.trimmed();
}

void NameControlsForScreenReaders(QWidget* window, const TAccessibleNames& byObjectName) {
  for (const auto& [object, name] : byObjectName) {
    for (QWidget* w : window->findChildren<QWidget*>(QString::fromUtf8(object))) {
      if (w->accessibleName().isEmpty()) w->setAccessibleName(QString::fromUtf8(name));
    }
  }
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i) {
      QWidget* page = tabs->widget(i);
      if (page->accessibleName().isEmpty()) page->setAccessibleName(SpokenCaption(tabs->tabText(i)));
    }
  }
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!IsControl(w) || !w->accessibleName().isEmpty() || HasName(w)) continue;
    // The sources are tried from tool tip to placeholder to neighbouring label, each one only
    // while the name is still empty.
    QString name = SpokenCaption(w->toolTip());
    if (name.isEmpty()) {
      if (auto* edit = qobject_cast<QLineEdit*>(w)) name = edit->placeholderText();
      if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) {
        name = combo->lineEdit()->placeholderText();
      }
    }
    if (name.isEmpty() && w->parentWidget()) {
      if (QLabel* label = LabelBeside(w->parentWidget()->layout(), w)) name = SpokenCaption(label->text());
    }
    // With no source found the control is left unnamed rather than given an empty name.
    if (!name.isEmpty()) w->setAccessibleName(name);
  }
}

}  // namespace lumora::editor
