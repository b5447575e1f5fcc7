/*
 * Climbs a page's parents to the nearest tab widget, to caption or test its tab.
 */
#include "app/common/toolpanel.h"

#include <QTabWidget>

namespace lumora::app {

namespace {
QTabWidget* TabsOf(const QWidget* page) {
  // QTabWidget keeps its pages in an inner stack, so the direct parent is not enough.
  for (QWidget* w = page->parentWidget(); w; w = w->parentWidget()) {
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) return tabs;
  }
  return nullptr;
}
}  // namespace

void SetOwnTabText(QWidget* page, const QString& caption) {
  // A widget nested inside a page gives index -1, which setTabText ignores.
  if (QTabWidget* tabs = TabsOf(page)) tabs->setTabText(tabs->indexOf(page), caption);
}

bool IsCurrentTab(const QWidget* page) {
  const QTabWidget* tabs = TabsOf(page);
  return !tabs || tabs->currentWidget() == page;
}

}  // namespace lumora::app
