// The sonar tab in the real window: the search as a long job, the dots and
// their colours on the picture, the caption band, the 1000-hit limit, the
// double-click jump, the redraw on resize and the JPEG file.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <cstring>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

#include "app/analysis/analysisdialogs.h"
#include "app/analysis/sonarpanel.h"
#include "app/commands/editcommands.h"
#include "app/common/longjob.h"
#include "app/shell/lumoraeditor.h"
#include "editor/view/teditor.h"
#include "scripteddialogs.h"
#include "windowtest.h"

using namespace lumora;
using namespace lumora::app;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class TScriptedAnalysisDialogs : public TAnalysisDialogs {
 public:
  QStringList proposed;
  QStringList answers;
  bool Run(QDialog&) override { return false; }
  QString StatisticsFileName(QWidget*, const QString&, const QString&, const QString&, int) override { return {}; }
  QString SonarFileName(QWidget*, const QString& name) override {
    proposed << name;
    return answers.isEmpty() ? QString() : answers.takeFirst();
  }
};

// A text of length bytes of dots with the keyword "K" at the given 1-based positions.
std::string TextWithHits(std::size_t length, std::initializer_list<std::size_t> positions) {
  std::string text(length, '.');
  for (std::size_t p : positions) text[p - 1] = 'K';
  return text;
}

TRgb Inside(const TSonarPicture& picture, const TSonarDot& dot) { return picture.Pixel(dot.x + 2, dot.y + 2); }

}  // namespace

class SonarTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    UseTestFolders(*dir_);
    dialogs_ = std::make_unique<TScriptedDialogs>();
    analysis_ = std::make_unique<TScriptedAnalysisDialogs>();
    TDialogSeams seams = dialogs_->Seams();
    seams.analysis = analysis_.get();
    w_ = std::make_unique<TLumoraEditor>(QStringList(), seams);
    w_->resize(900, 700);
    QVERIFY(ShowActive(*w_));
    w_->Part<QTabWidget>("CodePanel")->setCurrentIndex(3);
    sonar_ = w_->Part<TSonarPanel>();
    QTRY_VERIFY(sonar_->Image1->width() > 100 && sonar_->Image1->height() > 100);
  }
  void cleanup() {
    QVERIFY2(dialogs_->unexpected == 0, qPrintable("unexpected question: " + dialogs_->LastText()));
    w_.reset();
  }

  void theTabAndItsControls() {
    QCOMPARE(w_->Part<QTabWidget>("CodePanel")->tabText(3), U("ソナー"));
    QCOMPARE(w_->Part<QTabWidget>("CodePanel")->widget(3), sonar_);
    QCOMPARE(sonar_->CBSonar->currentText(), U("検索語"));
    QCOMPARE(sonar_->SNResearch->text(), U("調査"));
    QCOMPARE(sonar_->SNJPG->text(), U("画像保存"));
    // The keyword field follows the selection of Editor1.
    w_->Editor(1)->SetText("abc 東京 def");
    w_->Editor(1)->Model().Select(4, 10);
    w_->Part<TEditCommands>()->UpdateEditCommands();
    QCOMPARE(sonar_->CBSonar->currentText(), U("東京"));
  }

  void dotColoursFollowTheGaps() {
    struct Case {
      std::initializer_list<std::size_t> positions;
      std::vector<TSonarColour> colours;
    } cases[] = {
        // Average gap 50: 2 × 30 is not below it but 30 is; 110 is above twice it.
        {{30, 60, 90, 200}, {TSonarColour::Yellow, TSonarColour::Yellow, TSonarColour::Yellow, TSonarColour::Blue}},
        {{10, 20, 30, 200}, {TSonarColour::Red, TSonarColour::Red, TSonarColour::Red, TSonarColour::Blue}},
        // The first gap counts from the start: 100 against an average of 50.
        {{100, 110, 130, 200}, {TSonarColour::Green, TSonarColour::Red, TSonarColour::Red, TSonarColour::Green}},
    };
    for (const Case& c : cases) {
      w_->Editor(1)->SetText(TextWithHits(400, c.positions));
      QVERIFY(Search("K"));
      const auto& dots = sonar_->Dots();
      QCOMPARE(dots.size(), c.colours.size());
      for (std::size_t i = 0; i < dots.size(); ++i) QCOMPARE(Inside(sonar_->Picture(), dots[i]), RgbOf(c.colours[i]));
    }
    // The caption band over the top twelve rows, with black writing in it.
    const TSonarPicture& p = sonar_->Picture();
    QCOMPARE(p.width, sonar_->Image1->width());
    QCOMPARE(p.Pixel(p.width - 1, 11), (TRgb{0, 255, 255}));
    int dark = 0;  // the writing is smoothed: dark rather than black
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 60; ++x) {
        const TRgb c = p.Pixel(x, y);
        dark += c.r + c.g + c.b < 200;
      }
    }
    QVERIFY(dark > 20);
    QCOMPARE(p.Pixel(p.width - 1, 12), (TRgb{255, 255, 255}));
    QVERIFY(w_->Editor(1)->hasFocus());  // the focus is given back to the editor
  }

  void placementOnAGivenPicture() {
    w_->Editor(1)->SetText(TextWithHits(10000, {5000}));
    QVERIFY(Search("K"));
    sonar_->Image1->resize(105, 117);
    sonar_->Redraw();
    QCOMPARE(sonar_->Dots().size(), std::size_t(1));
    QCOMPARE(sonar_->Dots()[0].x, 0);
    QCOMPARE(sonar_->Dots()[0].y, 62);
    QCOMPARE(Inside(sonar_->Picture(), sonar_->Dots()[0]), RgbOf(TSonarColour::Green));
  }

  void nothingFoundLeavesAWhitePictureAndDoubleClicksDoNothing() {
    editor::TEditor* e = w_->Editor(1);
    e->SetText("東京と大阪");
    QVERIFY(Search("京都"));
    const TSonarPicture& p = sonar_->Picture();
    QVERIFY(p.width > 0);
    for (int y = 0; y < p.height; y += 7)
      for (int x = 0; x < p.width; x += 7) QCOMPARE(p.Pixel(x, y), (TRgb{255, 255, 255}));
    e->Model().Select(0, 3);
    QTest::mouseDClick(sonar_->Image1, Qt::LeftButton, {}, QPoint(3, 15));
    QCOMPARE(e->Model().SelectedText(), std::string("東"));
  }

  void aDoubleClickSelectsTheOccurrenceAndKeepsTheFocus() {
    editor::TEditor* e = w_->Editor(1);
    std::string text(3000, '.');
    text += "東の京";  // the occurrence
    text += std::string(3000, '.');
    e->SetText(text);
    QVERIFY(Search(U("東.京")));
    QCOMPARE(sonar_->Dots().size(), std::size_t(1));
    QVERIFY(FocusOn(sonar_->CBSonar));
    const TSonarDot dot = sonar_->Dots()[0];
    // Near enough to the dot's corner (under 10 pixels each way), not on it.
    QTest::mouseDClick(sonar_->Image1, Qt::LeftButton, {}, QPoint(dot.x + 7, dot.y + 6));
    // The match is selected, not as many bytes as the expression has.
    QCOMPARE(QString::fromStdString(e->Model().SelectedText()), U("東の京"));
    QVERIFY(sonar_->CBSonar->hasFocus());
    e->Model().Select(0, 1);
    QTest::mouseDClick(sonar_->Image1, Qt::LeftButton, {}, QPoint(dot.x + 12, dot.y));
    QCOMPARE(e->Model().SelectedText(), std::string("."));
    // The text shrank since the search: the occurrence lies past its end now.
    e->SetText("短い");
    QTest::mouseDClick(sonar_->Image1, Qt::LeftButton, {}, QPoint(dot.x + 1, dot.y + 1));
    QCOMPARE(e->Model().SelectedText(), std::string());
    QCOMPARE(e->Text(), std::string("短い"));
  }

  void theFirstThousandAreDrawn() {
    struct Case {
      const char* keyword;
      std::string text;
    } cases[] = {{"a", std::string(1500, 'a')}, {"x*", std::string(1500, 'b')}};
    for (const Case& c : cases) {
      w_->Editor(1)->SetText(c.text);
      const int shown = dialogs_->Count(TMessageKind::Information);
      QVERIFY(Search(U(c.keyword)));
      QCOMPARE(dialogs_->Count(TMessageKind::Information), shown + 1);
      QCOMPARE(dialogs_->LastText(), U("ソナーは最初の１０００件を描画します。"));
      QCOMPARE(sonar_->Hits().positions.size(), std::size_t(1000));
    }
  }

  void anInvalidExpressionKeepsTheLastPicture() {
    w_->Editor(1)->SetText(TextWithHits(400, {30, 60}));
    QVERIFY(Search("K"));
    const std::vector<std::uint8_t> before = sonar_->Picture().rgb;
    sonar_->CBSonar->setEditText("(K");
    QVERIFY(!sonar_->SNResearchClick());
    QCOMPARE(dialogs_->asked.last().kind, TMessageKind::Error);
    QVERIFY(!dialogs_->LastText().isEmpty());
    QCOMPARE(sonar_->Hits().positions.size(), std::size_t(2));
    QVERIFY(sonar_->Picture().rgb == before);
  }

  void enterInTheKeywordSearches() {
    w_->Editor(1)->SetText(TextWithHits(400, {30}));
    sonar_->CBSonar->setEditText("K");
    QVERIFY(FocusOn(sonar_->CBSonar));
    // The key goes where a keyboard sends it: to the widget with the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!w_->Part<TLongJob>()->Running());
    QCOMPARE(sonar_->Dots().size(), std::size_t(1));
    QCOMPARE(sonar_->CBSonar->count(), 0);  // the key went no further
  }

  void aResizeRedrawsWithoutSearchingAgain() {
    editor::TEditor* e = w_->Editor(1);
    e->SetText(TextWithHits(4000, {2000}));
    QVERIFY(Search("K"));
    // Where the dot lies in the raster, as a share of the raster.
    const auto share = [this] {
      const TSonarPicture& p = sonar_->Picture();
      const TSonarDot d = sonar_->Dots().at(0);
      return static_cast<double>((d.y - 12) * (p.width - 5) + d.x) / ((p.width - 5) * (p.height - 17));
    };
    QVERIFY(std::abs(share() - 0.5) < 0.02);
    const int oldWidth = sonar_->Picture().width;
    auto* split = qobject_cast<QSplitter*>(w_->Part<QTabWidget>("CodePanel")->parentWidget());
    QVERIFY(split);
    const QList<int> sizes = split->sizes();
    split->setSizes({sizes[0] - 80, sizes[1] + 80});
    QTRY_COMPARE(sonar_->Picture().width, sonar_->Image1->width());
    const int wide = sonar_->Picture().width;
    QVERIFY(wide > oldWidth);
    QVERIFY(std::abs(share() - 0.5) < 0.02);

    // An edit since the search; then a resize while another tab shows: nothing
    // is drawn until the tab shows again, and then for the text as it is now.
    e->Model().SetCaretOffset(e->Model().TextLength());
    e->ReplaceSelection(std::string(4000, '.'));
    w_->Part<QTabWidget>("CodePanel")->setCurrentIndex(0);
    split->setSizes(sizes);
    QTest::qWait(50);
    QCOMPARE(sonar_->Picture().width, wide);
    w_->Part<QTabWidget>("CodePanel")->setCurrentIndex(3);
    QTRY_COMPARE(sonar_->Picture().width, sonar_->Image1->width());
    QVERIFY(sonar_->Picture().width < wide);
    QCOMPARE(sonar_->Hits().positions, std::vector<std::uint64_t>({2000}));
    QVERIFY(std::abs(share() - 0.25) < 0.02);
  }

  void thePictureIsSavedAsJpeg() {
    w_->Editor(1)->SetText("大阪と東京と名古屋");
    QVERIFY(Search(U("東京")));
    const QString path = dir_->path() + "/sonar.jpg";
    analysis_->answers << path;
    QTest::mouseClick(sonar_->SNJPG, Qt::LeftButton);
    QCOMPARE(analysis_->proposed, QStringList({U("東京.jpg")}));
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QCOMPARE(image.size(), QSize(sonar_->Picture().width, sonar_->Picture().height));
    const QColor band = image.pixelColor(image.width() - 2, 5);
    QVERIFY(band.red() < 40 && band.green() > 215 && band.blue() > 215);
    // Cancelled: no file.
    QTest::mouseClick(sonar_->SNJPG, Qt::LeftButton);
    QCOMPARE(QDir(dir_->path()).entryList({"*.jpg"}).size(), 1);
  }

  // Below the band only dots: the caption's descenders stay in the band, in the
  // window and in the saved picture.
  void theCaptionStaysInItsBand() {
    w_->Editor(1)->SetText(TextWithHits(4000, {1, 2, 3, 40, 3990}).c_str());
    QVERIFY(Search("K"));
    const auto outsideDots = [&](const TSonarPicture& picture, const char* what) {
      for (int y = kSonarTop; y < kSonarTop + 12 && y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          bool inDot = false;
          for (const TSonarDot& d : sonar_->Dots())
            inDot = inDot || (x >= d.x && x < d.x + kSonarDotSize && y >= d.y && y < d.y + kSonarDotSize);
          if (!inDot && picture.Pixel(x, y) != TRgb{255, 255, 255}) {
            qWarning("%s: pixel %d,%d is not white", what, x, y);
            return false;
          }
        }
      }
      return true;
    };
    QVERIFY(outsideDots(sonar_->Picture(), "without legend"));
    QTest::mouseClick(sonar_->SNLegend, Qt::LeftButton);
    QVERIFY(outsideDots(sonar_->Picture(), "with legend"));
  }

  // PNG keeps every pixel of the picture; the legend puts the four dot colours
  // at the band's right end.
  void thePictureIsSavedAsPngWithItsLegend() {
    w_->Editor(1)->SetText("大阪と東京と名古屋と東京");
    QVERIFY(Search(U("東京")));
    QVERIFY(!sonar_->SNLegend->isChecked());
    const auto bandColours = [](const TSonarPicture& picture) {
      QSet<QRgb> colours;
      for (int y = 0; y < kSonarTop; ++y)
        for (int x = picture.width / 2; x < picture.width; ++x) {
          const TRgb c = picture.Pixel(x, y);
          colours.insert(qRgb(c.r, c.g, c.b));
        }
      return colours;
    };
    QVERIFY(!bandColours(sonar_->Picture()).contains(qRgb(255, 0, 0)));
    QTest::mouseClick(sonar_->SNLegend, Qt::LeftButton);
    QVERIFY(sonar_->SNLegend->isChecked());
    const QSet<QRgb> legend = bandColours(sonar_->Picture());
    for (TSonarColour c : {TSonarColour::Red, TSonarColour::Yellow, TSonarColour::Green, TSonarColour::Blue})
      QVERIFY(legend.contains(qRgb(RgbOf(c).r, RgbOf(c).g, RgbOf(c).b)));
    const QString path = dir_->path() + "/sonar.png";
    analysis_->answers << path;
    QTest::mouseClick(sonar_->SNJPG, Qt::LeftButton);
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB888);
    const TSonarPicture& picture = sonar_->Picture();
    QCOMPARE(image.size(), QSize(picture.width, picture.height));
    for (int y = 0; y < picture.height; ++y)
      QVERIFY(std::memcmp(image.constScanLine(y), picture.rgb.data() + 3 * picture.width * y, 3 * picture.width) == 0);
  }

 private:
  bool Search(const QString& keyword) {
    sonar_->CBSonar->setEditText(keyword);
    if (!sonar_->SNResearchClick()) return false;
    return QTest::qWaitFor([this] { return !w_->Part<TLongJob>()->Running(); }, 10000);
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TScriptedDialogs> dialogs_;
  std::unique_ptr<TScriptedAnalysisDialogs> analysis_;
  std::unique_ptr<TLumoraEditor> w_;
  TSonarPanel* sonar_ = nullptr;
};

QTEST_MAIN(SonarTest)
#include "sonar_test.moc"
