// The cross-file search tab in the real window: from the search button to the
// last hit in the output and the end message in the status bar, over a tree of
// mixed codes (LUMORA_SEARCH_TREE, default /tmp/lumora-peers/tree/mixed, made
// by bench/make-search-tree.sh) for LUMORA_SEARCH_PATTERN (default "レイヤー"),
// Grep form, every file name (mask "*"). The time is the wall time the user
// waits; the processor time of every thread is a counter. Runs on the
// offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>

#include "app/common/longjob.h"
#include "app/search/filegreppanel.h"
#include "app/shell/lumoraeditor.h"
#include "editor/view/teditor.h"

using namespace lumora::app;

namespace {

// Made at the first run and closed before the application ends.
std::unique_ptr<TLumoraEditor> gWindow;

TLumoraEditor& Window() {
  static QTemporaryDir dir;
  if (!gWindow) gWindow = [] {
    qputenv("LUMORA_USER_DIR", (dir.path() + "/cfg").toLocal8Bit());
    qputenv("LUMORA_RUNTIME_DIR", (dir.path() + "/run").toLocal8Bit());
    auto window = std::make_unique<TLumoraEditor>(QStringList());
    window->resize(1200, 900);
    window->show();
    window->Part<QTabWidget>("ToolPanel")->setCurrentWidget(window->Part<TFileGrepPanel>());
    QCoreApplication::processEvents();
    return window;
  }();
  return *gWindow;
}

double CpuSeconds() {
  rusage u {};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_SearchTheTreeInTheTab(benchmark::State& state) {
  TLumoraEditor& w = Window();
  TFileGrepPanel* p = w.Part<TFileGrepPanel>();
  const char* tree = std::getenv("LUMORA_SEARCH_TREE");
  const char* pattern = std::getenv("LUMORA_SEARCH_PATTERN");
  p->Edit4->setText(QString::fromLocal8Bit(tree ? tree : "/tmp/lumora-peers/tree/mixed"));
  p->Edit5->setText(QString::fromUtf8(pattern ? pattern : "レイヤー"));
  p->Edit8->setText("*");
  p->SetDisplayMethod(1);
  const double cpuBefore = CpuSeconds();
  for (auto _ : state) {
    if (!p->BitBtn7Click()) {
      state.SkipWithError("the search did not start");
      return;
    }
    // Done when the tab has its last hits and the job is gone, so that the next search can start.
    while (p->Running() || w.Part<TLongJob>()->Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    p->Editor3->repaint();
  }
  state.counters["cpu_ms_all_threads"] = (CpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
  state.counters["output_lines"] = static_cast<double>(p->Editor3->Model().Document().LineCount());
}
BENCHMARK(BM_SearchTheTreeInTheTab)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gWindow.reset();
  return 0;
}
