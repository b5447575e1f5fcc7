// The sonar tab ("ソナー" of the code/dictionary panel): where a keyword (a
// regular expression) occurs in the whole document, as coloured dots on a
// picture that stands for the text laid out line by line. A double click on a
// dot selects its occurrence in Editor1; the picture can be saved as a JPEG or,
// keeping the 5-pixel dots sharp, as a PNG.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/common/toolpanel.h"
#include "core/analysis/sonar.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QPainter;
class QPushButton;

namespace lumora::editor {
class TEditor;
}

namespace lumora::app {

class TAnalysisDialogs;
class TLongJob;
class TMessageDialogs;

// Image1: shows the picture at its own size and reports presses and double clicks.
class TSonarImage : public QWidget {
  Q_OBJECT
 public:
  explicit TSonarImage(QWidget* parent = nullptr);
  void SetPicture(const TSonarPicture* picture);

 signals:
  void pressed(const QPoint& point);
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  const TSonarPicture* picture_ = nullptr;
};

class TSonarPanel : public QWidget, public TToolPanel {
  Q_OBJECT
 public:
  explicit TSonarPanel(QWidget* parent = nullptr);

  // TToolPanel
  QWidget* Widget() override { return this; }
  TPanelPlace Place() const override { return TPanelPlace::CodeArea; }
  QString Caption() const override;
  void Build(const TPanelContext& context) override;
  void SetKeyword(const QString& text) override;


  QComboBox* CBSonar;       // the keyword
  QPushButton* SNResearch;  // "調査"
  QPushButton* SNJPG;       // "画像保存"
  QCheckBox* SNLegend;      // "凡例": the dot colours explained in the caption band
  QFrame* Panel8;           // frame of the picture; its resize redraws
  TSonarImage* Image1;


  // Searches the document for CBSonar's text on a worker thread, then draws.
  // False when no search started (an invalid expression, an empty keyword,
  // another long job running).
  bool SNResearchClick();
  // Selects in Editor1 the occurrence of the dot under SonarMousePoint.
  void Image1DblClick();
  // The picture made anew at Panel8's size, with the stored occurrences.
  void Redraw();
  void SNJPGClick();

  const TSonarHits& Hits() const { return hits_; }
  const std::vector<TSonarDot>& Dots() const { return dots_; }
  const TSonarPicture& Picture() const { return picture_; }
  QPoint SonarMousePoint;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void TakeResult(TSonarHits hits, const QString& keyword);
  void DrawCaption();
  void DrawLegend(QPainter& painter, const QFont& font, int captionEnd);

  TPanelContext links_;  // what the panel uses of the window
  TSonarHits hits_;
  QString keyword_;  // of the stored occurrences
  std::vector<TSonarDot> dots_;
  TSonarPicture picture_;
};

}  // namespace lumora::app
