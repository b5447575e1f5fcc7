// The instant index panel in the real window: the analysis of a 10 MB document
// from the command to the four filled and painted lists (the work runs as a
// long job; the time is the wall time the user waits), and the frame time
// while scrolling a list of more than two million rows (one wheel step of
// three rows, one page, and a jump of the thumb). The text comes from
// LUMORA_CORPUS (default /tmp/corpus10.txt, made by bench/make-corpus.sh 10
// /tmp/corpus10.txt); the scrolled list analyses it three times over. Runs on
// the offscreen platform.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "app/analysis/instantindexpanel.h"
#include "app/analysis/wordlistview.h"
#include "app/common/longjob.h"
#include "app/shell/lumoraeditor.h"
#include "editor/view/teditor.h"

using namespace lumora::app;

namespace {

const std::string& Corpus() {
  static const std::string text = [] {
    const char* path = std::getenv("LUMORA_CORPUS");
    std::ifstream in(path ? path : "/tmp/corpus10.txt", std::ios::binary);
    std::string t(std::istreambuf_iterator<char>(in), {});
    // The editor's text: CR LF line ends.
    std::string out;
    out.reserve(t.size() + t.size() / 20);
    for (char c : t) {
      if (c == '\n') out += '\r';
      if (c != '\r') out += c;
    }
    return out;
  }();
  return text;
}

TLumoraEditor& Window() {
  static QTemporaryDir dir;
  static std::unique_ptr<TLumoraEditor> w = [] {
    qputenv("LUMORA_USER_DIR", (dir.path() + "/cfg").toLocal8Bit());
    qputenv("LUMORA_RUNTIME_DIR", (dir.path() + "/run").toLocal8Bit());
    auto window = std::make_unique<TLumoraEditor>(QStringList());
    window->resize(1200, 900);
    window->show();
    // Lists of a usual height: the tool panel takes half the window.
    if (auto* split = qobject_cast<QSplitter*>(window->Part<QTabWidget>("ToolPanel")->parentWidget())) split->setSizes({450, 450});
    QCoreApplication::processEvents();
    return window;
  }();
  return *w;
}

// Runs the analysis command and waits until the lists are filled and painted.
void AnalyseAndWait(TLumoraEditor& w) {
  w.Action("InstantIndexStart")->trigger();
  while (w.Part<TLongJob>()->Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // The views take in the new rows (scroll range, layout), then paint.
  QCoreApplication::processEvents();
  for (int tag = 1; tag <= 4; ++tag) w.Part<TInstantIndexPanel>()->List(tag)->viewport()->repaint();
}

void BM_AnalyseTenMegabytesInThePanel(benchmark::State& state) {
  TLumoraEditor& w = Window();
  if (Corpus().size() < 1000) {
    state.SkipWithError("no corpus");
    return;
  }
  w.Editor(1)->SetText(Corpus());
  // The processor time of every thread, the worker's included: on a machine
  // shared with other work the wall time alone says little.
  const auto cpuSeconds = [] {
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  };
  const double cpuBefore = cpuSeconds();
  for (auto _ : state) AnalyseAndWait(w);
  state.counters["cpu_ms_all_threads"] = (cpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
  state.counters["rows"] = w.Part<TInstantIndexPanel>()->List(1)->model()->rowCount();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Corpus().size()));
}
BENCHMARK(BM_AnalyseTenMegabytesInThePanel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

TWordListView* LongList() {
  static TWordListView* list = [] {
    TLumoraEditor& w = Window();
    w.Editor(1)->SetText(Corpus() + Corpus() + Corpus());
    AnalyseAndWait(w);
    w.Editor(1)->SetText("");  // the list keeps the engine's own copy
    return w.Part<TInstantIndexPanel>()->List(1);
  }();
  return list;
}

void Scroll(benchmark::State& state, int step) {
  TWordListView* list = LongList();
  if (list->model()->rowCount() < 2000000) {
    state.SkipWithError("fewer than two million rows: use a larger corpus");
    return;
  }
  QScrollBar* bar = list->verticalScrollBar();
  if (bar->maximum() <= 0) {
    state.SkipWithError("the list does not scroll");
    return;
  }
  std::mt19937 random(1);
  bar->setValue(0);
  for (auto _ : state) {
    if (step > 0) {
      bar->setValue(bar->value() + step >= bar->maximum() ? 0 : bar->value() + step);
    } else {
      bar->setValue(static_cast<int>(random() % static_cast<unsigned>(bar->maximum())));
    }
    list->viewport()->repaint();
  }
  state.counters["rows"] = list->model()->rowCount();
  state.counters["visible_rows"] = bar->pageStep();
}

void BM_ScrollWheelStep(benchmark::State& state) { Scroll(state, 3); }
void BM_ScrollPage(benchmark::State& state) { Scroll(state, LongList()->verticalScrollBar()->pageStep()); }
void BM_ScrollJump(benchmark::State& state) { Scroll(state, 0); }
BENCHMARK(BM_ScrollWheelStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollJump)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
