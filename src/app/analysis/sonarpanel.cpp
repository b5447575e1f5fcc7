/*
 * Searches the document for an expression on a worker thread and shows the occurrences as dots in
 * a picture that can be clicked and saved. A search stores its hits and keyword, and Redraw turns
 * them into dots and pixels at the widget's present size, so a resize or a legend change needs no
 * new search. The image widget only borrows the panel's picture and reports mouse points back,
 * which the panel maps to an occurrence. Build has to supply the links before a search can start.
 */
#include "app/analysis/sonarpanel.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "app/analysis/analysisdialogs.h"
#include "app/common/controls.h"
#include "app/common/dialogs.h"
#include "app/common/longjob.h"
#include "core/document/safewrite.h"
#include "core/search/awkstr.h"
#include "editor/view/teditor.h"
#include "app/common/uitext.h"

namespace lumora::app {

namespace {

using ui::U;

// The picture's bytes as an image, without a copy.
QImage ImageOf(const TSonarPicture& p) {
  // The row length is given because the rows are packed: at a width of 101 a row takes 303 bytes,
  // while QImage would otherwise assume rows padded to a multiple of 4, here 304. The image
  // borrows the bytes, so p must outlive it.
  return QImage(p.rgb.data(), p.width, p.height, 3 * p.width, QImage::Format_RGB888);
}

}  // namespace

TSonarImage::TSonarImage(QWidget* parent) : QWidget(parent) {
  setObjectName("Image1");
  // Qt does not erase the background of an opaque widget, so paintEvent has to cover every pixel
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSonarImage::SetPicture(const TSonarPicture* picture) {
  // Only the pointer is kept: the picture must stay alive while it is shown. Call this again after
  // its content changes, since that is what asks for the repaint.
  picture_ = picture;
  update();
}

void TSonarImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A default QSize is invalid and makes an empty rectangle below, so without a picture the whole
  // widget is filled with the window colour.
  QSize shown;
  if (picture_ && picture_->width > 0 && picture_->height > 0) {
    p.drawImage(0, 0, ImageOf(*picture_));
    shown = QSize(picture_->width, picture_->height);
  }
  // What the picture does not cover (it is made anew only while the tab shows).
  const QRegion rest = QRegion(rect()) - QRegion(QRect(QPoint(0, 0), shown));
  for (const QRect& r : rest) p.fillRect(r, palette().window());
}

void TSonarImage::mousePressEvent(QMouseEvent* event) {
  emit pressed(event->position().toPoint());
  QWidget::mousePressEvent(event);
}

// Qt delivers the second press of a double click here and not to mousePressEvent, so the point is
// reported first and the doubleClicked handler finds it up to date. The base class is not called,
// as its default would run mousePressEvent and report the press again.
void TSonarImage::mouseDoubleClickEvent(QMouseEvent* event) {
  emit pressed(event->position().toPoint());
  if (event->button() == Qt::LeftButton) emit doubleClicked();
}

TSonarPanel::TSonarPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("TabSheet8");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  CBSonar = new QComboBox(this);
  CBSonar->setObjectName("CBSonar");
  CBSonar->setEditable(true);
  CBSonar->setInsertPolicy(QComboBox::NoInsert);
  CBSonar->setEditText(U(kSonarKeywordText));
  // The width hint is ignored so that long keywords cannot force the tab wider; the minimum of 40
  // keeps the field usable.
  CBSonar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  CBSonar->setMinimumWidth(40);
  row->addWidget(CBSonar, 1);
  SNResearch = NewToolButton("SNResearch", kSonarSearchButton, this);
  SNJPG = NewToolButton("SNJPG", kSonarSaveButton, this);
  for (QPushButton* b : {SNResearch, SNJPG}) {
    b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 12);
    row->addWidget(b);
  }
  SNLegend = new QCheckBox(U("凡例"), this);
  SNLegend->setObjectName("SNLegend");
  SNLegend->setToolTip(U("点の色の意味（前の出現からの間隔）を帯に書き込む"));
  // A row of its own: the keyword field keeps the width the tab has.
  layout->addLayout(row);
  layout->addWidget(SNLegend, 0, Qt::AlignLeft);
  Panel8 = new QFrame(this);
  Panel8->setObjectName("Panel8");
  Panel8->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  Panel8->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  layout->addWidget(Panel8, 1);
  Image1 = new TSonarImage(Panel8);
  // picture_ is a member and keeps its address when Redraw assigns a new value to it, so this
  // pointer stays valid for the panel's life.
  Image1->SetPicture(&picture_);
  Panel8->installEventFilter(this);
  // The combo box holds the focus and hands keys to its line edit directly,
  // past any filter there: Enter is caught on the combo box.
  CBSonar->installEventFilter(this);
  CBSonar->lineEdit()->installEventFilter(this);

  connect(SNResearch, &QPushButton::clicked, this, &TSonarPanel::SNResearchClick);
  connect(SNJPG, &QPushButton::clicked, this, &TSonarPanel::SNJPGClick);
  // Without occurrences there is no caption band to change, so the picture is left alone.
  connect(SNLegend, &QCheckBox::toggled, this, [this] {
    if (!hits_.positions.empty()) Redraw();
  });
  connect(Image1, &TSonarImage::pressed, this, [this](const QPoint& p) { SonarMousePoint = p; });
  connect(Image1, &TSonarImage::doubleClicked, this, &TSonarPanel::Image1DblClick);
}

bool TSonarPanel::eventFilter(QObject* watched, QEvent* event) {
  // Image1 is not in a layout and has to follow the frame by hand. A hidden panel only takes the
  // new geometry; showEvent redraws it later if the sizes differ. The event is passed on, not
  // consumed.
  if (watched == Panel8 && event->type() == QEvent::Resize) {
    Image1->setGeometry(Panel8->contentsRect());
    if (isVisible() && links_.editor1 && links_.editor1->Model().TextLength() > 0) Redraw();
  } else if ((watched == CBSonar || watched == CBSonar->lineEdit()) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      SNResearchClick();
      // Consumes the key, so that neither the combo box nor a parent acts on the same Enter.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TSonarPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A resize while another tab was showing left the picture at its old size.
  Image1->setGeometry(Panel8->contentsRect());
  const bool stale = picture_.width != Image1->width() || picture_.height != Image1->height();
  if (stale && links_.editor1 && links_.editor1->Model().TextLength() > 0) Redraw();
}

bool TSonarPanel::SNResearchClick() {
  // Enter in the keyword field comes here even while the search button is disabled, so a running
  // job has to be refused here too.
  if (!links_.jobs || !links_.editor1 || links_.jobs->Running()) return false;
  const QString keyword = CBSonar->currentText();
  if (keyword.isEmpty()) return false;
  // Shared ownership keeps the matcher alive inside the job's function after this method has
  // returned.
  auto matcher = std::make_shared<TAWKStr>();
  if (!matcher->SetExpression(keyword.toStdString())) {
    // The stored occurrences and the picture stay as they were.
    links_.messages->Show(this, TMessageKind::Error, QString::fromStdString(matcher->ErrorText()));
    return false;
  }
  // The first function does the search and the second receives its result. The editor's text is
  // fetched here, before the job starts, so the search itself does not call the editor.
  return links_.jobs->Start(
      [matcher, text = links_.editor1->Text()](TJobContext& job) {
        // Adapts the matcher to the form SonarSearch takes: from is where matching starts, and
        // nullopt says that nothing more was found.
        const TSonarFind find = [&matcher](std::string_view t, std::size_t from) -> std::optional<TSonarMatch> {
          TMatch m;
          if (!matcher->Match(t, m, from)) return std::nullopt;
          return TSonarMatch{m.start, m.length};
        };
        // The fraction done becomes a whole percentage, cut and not rounded: 0.257 is reported as
        // 25.
        return SonarSearch(
            text, find, [&job](double done) { job.Progress(static_cast<int>(done * 100)); }, job.StopFlag());
      },
      [this, keyword](TSonarHits hits, bool stopped) {
        if (stopped || hits.stopped) return;  // stopped: the last picture stays
        TakeResult(std::move(hits), keyword);
      });
}

// Stores the hits and the keyword before Redraw, which reads both, so the caption names the
// expression that was searched even if the field has been edited meanwhile.
void TSonarPanel::TakeResult(TSonarHits hits, const QString& keyword) {
  if (hits.limited) links_.messages->Show(this, TMessageKind::Information, U(kSonarLimitMessage));
  hits_ = std::move(hits);
  keyword_ = keyword;
  Image1->setGeometry(Panel8->contentsRect());
  Redraw();
  links_.editor1->setFocus();
}

void TSonarPanel::Redraw() {
  // The new picture has exactly Image1's size, which is what showEvent compares to tell a stale
  // one.
  picture_ = TSonarPicture(std::max(0, Image1->width()), std::max(0, Image1->height()));
  SonarClear(picture_);
  dots_.clear();
  if (!hits_.positions.empty()) {
    // The text as it is now: an edit since the search moves the dots.
    const std::uint64_t length = links_.editor1->Model().Document().Cp932Length();
    dots_ = SonarPlace(hits_, length, picture_.width, picture_.height);
    // The dots are drawn before the caption, whose painter is clipped to the band at the top and
    // so leaves the dots below it untouched.
    SonarDraw(picture_, dots_);
    DrawCaption();
  }
  Image1->SetPicture(&picture_);
}

namespace {

// The caption's font at the largest size whose whole height, descenders
// included, fits the band: a taller one reaches down among the dots.
QFont BandFont() {
  QFont font(editor::kDefaultEditorFont);
  // Starts at the band's height and steps down a pixel at a time, as a font's full height usually
  // exceeds its pixel size. With a band of 12 and a height of size + 2, sizes 12 and 11 fail and
  // 10 fits. At 6 the search ends whether it fits or not.
  int size = kSonarTop;
  font.setPixelSize(size);
  while (size > 6 && QFontMetrics(font).height() > kSonarTop) font.setPixelSize(--size);
  return font;
}

}  // namespace

void TSonarPanel::DrawCaption() {
  // QPainter cannot paint on an image without pixels.
  if (picture_.width <= 0 || picture_.height <= 0) return;
  const QString path = links_.documentPath ? links_.documentPath() : QString();
  const std::string caption = SonarCaption(keyword_.toStdString(), hits_.positions.size(), path.toStdString());
  // Written into the picture's own bytes, so that the saved file has it too.
  QImage image(picture_.rgb.data(), picture_.width, picture_.height, 3 * picture_.width, QImage::Format_RGB888);
  QPainter p(&image);
  // Cuts off whatever would reach below the band.
  p.setClipRect(0, 0, picture_.width, kSonarTop);
  const QFont font = BandFont();
  const QFontMetrics metrics(font);
  p.setFont(font);
  p.setPen(Qt::black);
  const QString text = QString::fromStdString(caption);
  // drawText takes the baseline, so the ascent as y puts the top of the text at the picture's
  // edge.
  p.drawText(QPoint(0, metrics.ascent()), text);
  if (SNLegend->isChecked()) DrawLegend(p, font, metrics.horizontalAdvance(text));
}

void TSonarPanel::DrawLegend(QPainter& p, const QFont& font, int captionEnd) {
  // Right-aligned in the band, each colour beside what its gap means, as
  // SonarGapColour decides it.
  struct TKey {
    TSonarColour colour;
    const char* text;
  };
  const TKey keys[] = {{TSonarColour::Red, "密"}, {TSonarColour::Yellow, "やや密"},
                       {TSonarColour::Green, "平均"}, {TSonarColour::Blue, "疎"}};
  const QFontMetrics metrics(font);
  const int gap = 3;
  int width = 0;
  // Must add up the same steps as the drawing loop below, or the legend is no longer flush right.
  // With a dot of 5 and a label 20 wide, one key takes 5 + 1 + 20 + 3 = 29.
  for (const TKey& k : keys) width += kSonarDotSize + 1 + metrics.horizontalAdvance(U(k.text)) + gap;
  // Negative when the legend is wider than the picture; the next test then rejects it. With a
  // caption ending at 100, x has to be at least 106.
  int x = picture_.width - width;
  // Never over the caption: a narrow picture keeps only the caption.
  if (x < captionEnd + 2 * gap) return;
  const int dotTop = (kSonarTop - kSonarDotSize) / 2;
  for (const TKey& k : keys) {
    const TRgb c = RgbOf(k.colour);
    p.setPen(Qt::black);
    p.setBrush(QColor(c.r, c.g, c.b));
    // The one-pixel outline adds a pixel to each side length, so the size less 1 gives a square of
    // kSonarDotSize.
    p.drawRect(x, dotTop, kSonarDotSize - 1, kSonarDotSize - 1);
    x += kSonarDotSize + 1;
    p.drawText(QPoint(x, metrics.ascent()), U(k.text));
    x += metrics.horizontalAdvance(U(k.text)) + gap;
  }
}

void TSonarPanel::Image1DblClick() {
  // A dot's index is also the index of its match, so dots_ and hits_.matches must keep the same
  // order. A negative result means that no dot lies under the point.
  const int i = SonarHitTest(dots_, SonarMousePoint.x(), SonarMousePoint.y());
  if (i < 0) return;
  // The occurrence as the search found it, whatever the expression's own length.
  const TSonarMatch& m = hits_.matches[static_cast<std::size_t>(i)];
  editor::TEditor* e = links_.editor1;
  e->Model().Select(m.offset, m.offset + m.length);
  e->ScrollCaretIntoView();
  e->Refresh();
}

void TSonarPanel::SNJPGClick() {
  // The keyword of the stored hits comes first, because the field may have been edited since; the
  // field's text serves only while no keyword is stored.
  const QString keyword = keyword_.isEmpty() ? CBSonar->currentText() : keyword_;
  const QString path =
      links_.analysisDialogs->SonarFileName(this, QString::fromStdString(SonarSaveFileName(keyword.toStdString())));
  if (path.isEmpty()) return;
  // There may be no picture yet, for instance if the panel has never been laid out, so one is made
  // before saving.
  if (picture_.width <= 0 || picture_.height <= 0) {
    Image1->setGeometry(Panel8->contentsRect());
    Redraw();
  }
  try {
    if (QFileInfo(path).suffix().compare("png", Qt::CaseInsensitive) == 0) {
      // Lossless: a JPEG smears the 5-pixel dots into their neighbours.
      const QImage image(picture_.rgb.data(), picture_.width, picture_.height, 3 * picture_.width,
                         QImage::Format_RGB888);
      // The PNG is encoded in memory first, so a failed encoding throws before WriteSonarFile is
      // called. The handler below shows this error and those of the writers alike.
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      if (!image.save(&buffer, "PNG")) throw TFileError(path.toStdString() + U("\rを保存できませんでした。").toStdString(), 0);
      WriteSonarFile(QFile::encodeName(path).toStdString(), png.toStdString());
    } else {
      WriteSonarJpeg(QFile::encodeName(path).toStdString(), picture_);
    }
  } catch (const std::exception& e) {
    links_.messages->Show(this, TMessageKind::Error, QString::fromStdString(e.what()));
  }
}

// ---- the panel's door ----------------------------------------------------------------

QString TSonarPanel::Caption() const { return ui::U(kSonarTabCaption); }

void TSonarPanel::Build(const TPanelContext& context) {
  links_ = context;
  if (links_.jobs) {
    // SNResearch is the connection's context object, so the connection ends with the button and
    // the lambda cannot run on a deleted one.
    connect(links_.jobs, &TLongJob::RunningChanged, SNResearch, [this](bool running) { SNResearch->setEnabled(!running); });
  }
}

// Changes only the field; the hits and the picture stay until a search is started.
void TSonarPanel::SetKeyword(const QString& text) { CBSonar->setEditText(text); }

}  // namespace lumora::app
