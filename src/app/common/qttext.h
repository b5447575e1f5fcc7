// Small Qt helpers the subsystems share: core's UTF-8 text as a QString, the
// rows a view's selection spans, and a wait cursor held for a scope.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QString>
#include <string_view>
#include <utility>

namespace lumora::app {

inline QString FromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The first and last row the selection spans; `currentRow` twice when nothing
// is selected.
inline std::pair<int, int> SelectedRowSpan(const QAbstractItemView& view, int currentRow) {
  int top = -1, bottom = -1;
  for (const QItemSelectionRange& r : view.selectionModel()->selection()) {
    if (top < 0 || r.top() < top) top = r.top();
    if (r.bottom() > bottom) bottom = r.bottom();
  }
  if (top < 0) top = bottom = currentRow;
  return {top, bottom};
}

// The wait cursor while a short piece of work runs on the window's thread.
class TBusyCursor {
 public:
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace lumora::app
