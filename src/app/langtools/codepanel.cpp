/*
 * Shows the codes of the selected characters in a table, and the same text URL-decoded below it.
 * Both ShowCodes overloads turn their input into a listing and pass it to ShowListing, which skips
 * a text it has just shown and otherwise refills the table and both labels.
 */
#include "app/langtools/codepanel.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/langtools/charcodes.h"
#include "core/langtools/urlcode.h"
#include "app/common/uitext.h"

namespace lumora::app {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TCodePanel::TCodePanel(QWidget* parent) : QWidget(parent) {
  setObjectName("CodeSheet");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  Label1 = new QLabel(ui::U("選択文字列"), this);
  Label1->setObjectName("Label1");
  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName("ListView1");
  ListView1->setHeaderLabels({"Character", "SJIS", "Unicode", "JIS"});
  ListView1->setRootIsDecorated(false);
  ListView1->setUniformRowHeights(true);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setAllColumnsShowFocus(true);
  // The design's column widths were drawn for a 12-pixel font.
  const double scale = std::max(1.0, QFontInfo(font()).pixelSize() / 12.0);
  const int widths[4] = {62, 50, 60, 50};
  // The widths grow with the font but never shrink below the design: at 18 pixels the scale is 1.5
  // and the first column 93 wide, at 10 pixels it stays 62.
  for (int c = 0; c < 4; ++c) ListView1->header()->resizeSection(c, static_cast<int>(widths[c] * scale));
  HTTPDecLabel = new QLabel("HTTPDecode:", this);
  HTTPDecLabel->setObjectName("HTTPDecLabel");
  HTTPDecLabel->setWordWrap(true);
  // Decoded text can hold anything, so it is shown as it is; markup in it must not be rendered.
  HTTPDecLabel->setTextFormat(Qt::PlainText);
  HTTPDecLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(Label1);
  layout->addWidget(ListView1, 1);
  layout->addWidget(HTTPDecLabel);
}

void TCodePanel::ShowCodes(const QString& text) {
  // An empty selection keeps the previous listing on screen.
  if (text.isEmpty()) return;
  ShowListing(ListCharCodes(text.toStdString()));
}

void TCodePanel::ShowCodes(const std::string& head, std::size_t count) {
  if (head.empty()) return;
  ShowListing(ListCharCodes(head, count));
}

void TCodePanel::ShowListing(const TCharCodeListing& listing) {
  const QString listed = Q(listing.listed);
  // Listing the same text again would rebuild the rows and lose the user's place in the table.
  // busy_ turns away a call that arrives while the table is being filled.
  if (busy_ || listed == lastListed_) return;
  lastListed_ = listed;
  busy_ = true;
  // Painting is off from the clearing until all rows are in, so the list does not flicker.
  ListView1->setUpdatesEnabled(false);
  ListView1->clear();
  Label1->setText(ui::U("選択文字列（%1文字）").arg(listing.count));
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(listing.rows.size()));
  for (const TCharCodeRow& r : listing.rows) {
    items << new QTreeWidgetItem(QStringList{Q(r.character), Q(r.sjis), Q(r.unicode), Q(r.jis)});
  }
  ListView1->addTopLevelItems(items);
  ListView1->setUpdatesEnabled(true);
  // Only the listed part is decoded, not the rest of a long selection. No value means the text is
  // not URL-encoded, while an empty result leaves just the bare caption.
  const auto decoded = HttpDecodeSjis(listing.listed);
  if (!decoded) HTTPDecLabel->setText("Not HTTP");
  else if (decoded->empty()) HTTPDecLabel->setText("HTTPDecode:");
  else HTTPDecLabel->setText(Q(*decoded));
  busy_ = false;
}

// ---- the panel's door ----------------------------------------------------------------

QString TCodePanel::Caption() const { return ui::U("コード"); }

}  // namespace lumora::app
