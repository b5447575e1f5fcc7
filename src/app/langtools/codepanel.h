// The character-code panel (tab "コード" of the code/dictionary panel): each
// character of the routed selection with its Shift_JIS, Unicode and JIS codes,
// and the selection read as a URL.
#pragma once

#include <QString>
#include <QWidget>

#include <cstddef>
#include <string>

#include "app/common/toolpanel.h"
#include "core/langtools/charcodes.h"

class QLabel;
class QTreeWidget;

namespace lumora::app {

class TCodePanel : public QWidget, public TToolPanel {
  Q_OBJECT
 public:
  explicit TCodePanel(QWidget* parent = nullptr);

  // TToolPanel
  QWidget* Widget() override { return this; }
  TPanelPlace Place() const override { return TPanelPlace::CodeArea; }
  QString Caption() const override;
  void Build(const TPanelContext&) override {}


  QLabel* Label1;          // "選択文字列（n文字）"
  QTreeWidget* ListView1;  // Character, SJIS, Unicode, JIS
  QLabel* HTTPDecLabel;    // the text URL-decoded

  // Lists the characters of text (of a long one, its start). A text equal to
  // the one listed last is not listed again.
  void ShowCodes(const QString& text);
  // The same for a text of count characters that starts with head (see
  // ListCharCodes): a long selection is not copied whole for it.
  void ShowCodes(const std::string& head, std::size_t count);

 private:
  void ShowListing(const TCharCodeListing& listing);
  QString lastListed_;
  bool busy_ = false;
};

}  // namespace lumora::app
