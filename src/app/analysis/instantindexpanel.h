// The instant index panel (first tab of the tool panel): runs the word-break
// engine over the document as a long job and keeps its result. The four
// result lists come with the panel's own work.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

class QLineEdit;
class QPushButton;

namespace lumora {
class TWordBreakEngine;
}

namespace lumora::app {

class TLongJob;

class TInstantIndexPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TInstantIndexPanel(QWidget* parent = nullptr);
  ~TInstantIndexPanel() override;

  QPushButton* BitBtn1;  // "文章解析(&K)"
  QLineEdit* Edit1;      // keyword

  // Segments the code page 932 byte range first..last (1-based) of text on a
  // worker thread of jobs. False when another job runs.
  bool StartAnalysis(TLongJob& jobs, std::string text, int first, int last);
  // The engine of the last completed analysis (null before one), and whether
  // it found anything.
  const TWordBreakEngine* Engine() const { return engine_.get(); }
  bool AnalysisReady() const { return analysisReady_; }
  // Gives the analysis memory back (at the end command).
  void ReleaseAnalysis();

 signals:
  // BitBtn1 was pressed: the window starts the analysis with the document's text.
  void AnalysisRequested();
  // A text for status panel 4.
  void StatusText(const QString& text);

 private:
  void TakeResult(std::unique_ptr<TWordBreakEngine> engine, bool stopped);

  std::unique_ptr<TWordBreakEngine> engine_;
  bool analysisReady_ = false;
};

}  // namespace lumora::app
