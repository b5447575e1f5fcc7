// The sonar tab in the real window on a 50 MB document with 1000 occurrences:
// drawing them (picture made anew, dots placed and drawn, the caption written,
// the image painted) as a resize of the tab does it; the whole of 調査 from the
// click to the painted picture (text handed to the worker, the regular
// expression run over the document, the drawing); and a resize of the panel as
// the user drags the splitter. The text comes from LUMORA_CORPUS (default
// /tmp/corpus10.txt, made by bench/make-corpus.sh 10 /tmp/corpus10.txt),
// repeated to 50 MB, with a keyword put at the start of 1000 lines spread over
// it. Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/analysis/sonarpanel.h"
#include "app/common/longjob.h"
#include "app/shell/lumoraeditor.h"
#include "editor/view/teditor.h"

using namespace lumora;
using namespace lumora::app;

namespace {

constexpr std::size_t kDocumentSize = 50u << 20;
const char* const kKeyword = "\xE2\x98\x85\xE6\x9D\xB1";  // ★東, absent from the corpus

const std::string& Document() {
  static const std::string text = [] {
    const char* path = std::getenv("LUMORA_CORPUS");
    std::ifstream in(path ? path : "/tmp/corpus10.txt", std::ios::binary);
    const std::string corpus(std::istreambuf_iterator<char>(in), {});
    std::string t;
    if (corpus.size() < 1000) return t;
    t.reserve(kDocumentSize + corpus.size() * 2);
    while (t.size() < kDocumentSize) {
      // The editor's text: CR LF line ends.
      for (char c : corpus) {
        if (c == '\n') t += '\r';
        if (c != '\r') t += c;
      }
    }
    // The keyword at the start of 1000 lines spread over the whole text.
    const std::size_t step = t.size() / kSonarHitLimit;
    std::string out;
    out.reserve(t.size() + kSonarHitLimit * 8);
    std::size_t from = 0;
    for (std::size_t k = 0; k < kSonarHitLimit; ++k) {
      const std::size_t at = t.find('\n', k * step + 1);
      if (at == std::string::npos) break;
      out.append(t, from, at + 1 - from);
      out += kKeyword;
      from = at + 1;
    }
    out.append(t, from);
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
    // A sonar of a usual size: the code panel a third of the window.
    if (auto* split = qobject_cast<QSplitter*>(window->Part<QTabWidget>("CodePanel")->parentWidget())) split->setSizes({800, 400});
    window->Part<QTabWidget>("CodePanel")->setCurrentIndex(3);
    QCoreApplication::processEvents();
    window->Editor(1)->SetText(Document());
    QCoreApplication::processEvents();
    return window;
  }();
  return *w;
}

// 調査 and the wait for the drawn picture.
void SearchAndWait(TLumoraEditor& w) {
  TSonarPanel* sonar = w.Part<TSonarPanel>();
  sonar->CBSonar->setEditText(QString::fromUtf8(kKeyword));
  if (!sonar->SNResearchClick()) std::abort();
  while (w.Part<TLongJob>()->Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  sonar->Image1->repaint();
}

bool Ready(benchmark::State& state) {
  if (Document().empty()) {
    state.SkipWithError("no corpus");
    return false;
  }
  return true;
}

void BM_DrawThousandDots(benchmark::State& state) {
  if (!Ready(state)) return;
  TLumoraEditor& w = Window();
  SearchAndWait(w);
  TSonarPanel* sonar = w.Part<TSonarPanel>();
  for (auto _ : state) {
    sonar->Redraw();
    sonar->Image1->repaint();
  }
  state.counters["dots"] = static_cast<double>(sonar->Dots().size());
  state.counters["width"] = sonar->Picture().width;
  state.counters["height"] = sonar->Picture().height;
  state.counters["text_MB"] = static_cast<double>(w.Editor(1)->Model().TextLength()) / (1 << 20);
}
BENCHMARK(BM_DrawThousandDots)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResizeTheTab(benchmark::State& state) {
  if (!Ready(state)) return;
  TLumoraEditor& w = Window();
  SearchAndWait(w);
  auto* split = qobject_cast<QSplitter*>(w.Part<QTabWidget>("CodePanel")->parentWidget());
  int k = 0;
  for (auto _ : state) {
    split->setSizes({800 - (k & 1) * 40, 400 + (k & 1) * 40});
    ++k;
    QCoreApplication::processEvents();
    w.Part<TSonarPanel>()->Image1->repaint();
  }
  state.counters["dots"] = static_cast<double>(w.Part<TSonarPanel>()->Dots().size());
}
BENCHMARK(BM_ResizeTheTab)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchFromClickToPicture(benchmark::State& state) {
  if (!Ready(state)) return;
  TLumoraEditor& w = Window();
  for (auto _ : state) SearchAndWait(w);
  state.counters["dots"] = static_cast<double>(w.Part<TSonarPanel>()->Dots().size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Document().size()));
}
BENCHMARK(BM_SearchFromClickToPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
