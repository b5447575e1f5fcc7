#include "app/analysis/instantindexpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/longjob.h"
#include "core/analysis/wordbreak.h"

namespace lumora::app {

TInstantIndexPanel::TInstantIndexPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("TabSheet1");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  layout->addStretch(1);
  BitBtn1 = new QPushButton(QString::fromUtf8("文章解析(&K)"), this);
  BitBtn1->setObjectName("BitBtn1");
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  row->addWidget(BitBtn1);
  row->addWidget(new QLabel("KeyWord", this));
  row->addWidget(Edit1, 1);
  row->addStretch(1);
  connect(BitBtn1, &QPushButton::clicked, this, &TInstantIndexPanel::AnalysisRequested);
}

TInstantIndexPanel::~TInstantIndexPanel() = default;

bool TInstantIndexPanel::StartAnalysis(TLongJob& jobs, std::string text, int first, int last) {
  const bool started = jobs.Start(
      [text = std::move(text), first, last](TJobContext& job) {
        auto engine = std::make_unique<TWordBreakEngine>();
        engine->SortType = 4;
        engine->OnNoticeProgress = [&job](TWordBreakEngine& e) {
          job.Progress(e.ProgressRate());
          if (job.StopRequested()) e.SetStopAnalyze(true);
        };
        engine->Analyze(text, first, last);
        engine->OnNoticeProgress = nullptr;
        return engine;
      },
      [this](std::unique_ptr<TWordBreakEngine> engine, bool stopped) { TakeResult(std::move(engine), stopped); });
  if (!started) return false;
  engine_.reset();
  analysisReady_ = false;
  emit StatusText(QString::fromUtf8("文章解析中..."));
  return true;
}

void TInstantIndexPanel::TakeResult(std::unique_ptr<TWordBreakEngine> engine, bool stopped) {
  if (stopped) {
    emit StatusText(QString::fromUtf8("解析を中断しました"));
    return;
  }
  engine_ = std::move(engine);
  if (engine_->WordCount() == 0) {
    emit StatusText(QString::fromUtf8("データなし"));
    return;
  }
  analysisReady_ = true;
  emit StatusText(QString::fromUtf8("解析終了"));
}

void TInstantIndexPanel::ReleaseAnalysis() {
  if (engine_) engine_->Analyze("  ", 1, 2);
  analysisReady_ = false;
}

}  // namespace lumora::app
