/*
 * Shows the items of a quick pick in a grid of fixed columns and returns the one the user chose.
 * TQuickPickModel presents the flat cell array as a table; the dialog turns a click into a choice
 * through Choose, which feeds both the label and QuickMapChoice. The caller builds the dialog with
 * a finished TQuickPick, runs it, and reads the choice once it is accepted.
 */
#include "app/analysis/quickmap.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "app/common/uitext.h"

namespace lumora::app {

namespace {
using ui::U;
}  // namespace

// The cells of a TQuickPick; the header row is the view's own header.
class TQuickPickModel : public QAbstractTableModel {
 public:
  TQuickPickModel(TQuickPick pick, QObject* parent) : QAbstractTableModel(parent), pick_(std::move(pick)) {}
  const TQuickPick& Pick() const { return pick_; }
  // Cells are stored row by row: with five columns, row 2 and column 3 give index 13.
  int CellIndex(int row, int column) const { return row * TQuickPick::kColumns + column; }
  QString Text(int row, int column) const {
    const int i = CellIndex(row, column);
    // The last row may be only partly filled, so a cell beyond the array is empty text. The column
    // needs its own test: column 5 of row 0 would otherwise give index 5, the first cell of row 1.
    if (row < 0 || column < 0 || column >= TQuickPick::kColumns || i >= static_cast<int>(pick_.Cells.size())) return {};
    return QString::fromStdString(pick_.Cells[static_cast<std::size_t>(i)]);
  }
  // RowCount includes the header row, which the view draws itself: a RowCount of 4 means three
  // data rows. A valid parent has no rows, as Qt expects of a flat table.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : pick_.RowCount - 1; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : TQuickPick::kColumns; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return Text(index.row(), index.column());
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return QString("Data %1").arg(section + 1);
    return QAbstractTableModel::headerData(section, orientation, role);
  }

 private:
  TQuickPick pick_;
};

// Builds the grid and the buttons, then sizes and places the window, and last marks the initial
// choice, which needs the model and Label1 in place.
TFormquickMap::TFormquickMap(TQuickPick pick, QWidget* parent) : QDialog(parent) {
  setObjectName("FormquickMap");
  setWindowTitle(U("クイック検索"));
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  StringGrid1 = new QTableView(Panel1);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setAccessibleName(U("クイック検索の語"));
  model_ = new TQuickPickModel(std::move(pick), this);
  StringGrid1->setModel(model_);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setWordWrap(false);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  // Fixed sections cannot be dragged by the user, so the widths set by FitColumns hold.
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->horizontalHeader()->setHighlightSections(false);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(StringGrid1);
  Panel1->installEventFilter(this);

  Label1 = new QLabel(U("選択文字列："), this);
  Label1->setObjectName("Label1");
  Ok = new QPushButton("OK", this);
  Ok->setObjectName("Ok");
  Cancel = new QPushButton("Cancel", this);
  Cancel->setObjectName("Cancel");
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Label1, 1);
  bottom->addWidget(Ok);
  bottom->addWidget(Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel1, 1);
  layout->addLayout(bottom);

  connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(StringGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) { Choose(i.row(), i.column()); });
  // A double click chooses the cell and closes the dialog as OK does.
  connect(StringGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    Choose(i.row(), i.column());
    accept();
  });

  resize(696, 480);
  // Centred on the desktop, whatever window asked for it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  }
  // A negative index means there is no initial choice; the label and choice_ then stay as they
  // are.
  const int choice = model_->Pick().ChoiceIndex;
  if (choice >= 0) {
    // The reverse of CellIndex: with five columns, 13 gives row 2 and column 3.
    const QModelIndex at = model_->index(choice / TQuickPick::kColumns, choice % TQuickPick::kColumns);
    StringGrid1->setCurrentIndex(at);
    StringGrid1->scrollTo(at, QAbstractItemView::PositionAtCenter);
    // Called directly because setting the current index does not raise clicked.
    Choose(at.row(), at.column());
  }
}

TFormquickMap::~TFormquickMap() = default;

QString TFormquickMap::CellText(int row, int column) const { return model_->Text(row, column); }

int TFormquickMap::DataRowCount() const { return model_->rowCount(); }

// Changes choice_ and the label together, so the label shows what QuickMapChoice will return. An
// unfilled cell makes the choice empty.
void TFormquickMap::Choose(int row, int column) {
  choice_ = model_->Text(row, column);
  Label1->setText(U("選択文字列：") + choice_);
}

// Shares the panel's width equally, less 20 pixels kept free: a width of 670 gives five columns of
// 130. At 20 or less the old widths stay, as the share would be zero or negative.
void TFormquickMap::FitColumns() {
  const int w = Panel1->width();
  if (w <= 20) return;
  for (int c = 0; c < TQuickPick::kColumns; ++c) StringGrid1->setColumnWidth(c, (w - 20) / TQuickPick::kColumns);
}

// Refits the columns whenever Panel1 changes size, the first layout included, and lets the event
// go on to Panel1.
bool TFormquickMap::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel1 && event->type() == QEvent::Resize) FitColumns();
  return QDialog::eventFilter(watched, event);
}

}  // namespace lumora::app
