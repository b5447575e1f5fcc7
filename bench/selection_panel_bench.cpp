// A key release in the real window while 30 MB of Editor1 are selected (the
// edit commands then hand the selection on to the panels), with another tab
// in front and with the code tab showing, which lists the selection's codes
// (the same selection again, or one just changed).
// The text comes from LUMORA_CORPUS (default /tmp/corpus10.txt, made by
// bench/make-corpus.sh 10 /tmp/corpus10.txt), repeated to 30 MB. Runs on the
// offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/shell/lumoraeditor.h"
#include "editor/view/teditor.h"

namespace {

using namespace lumora;
using namespace lumora::app;

const std::string& Document() {
  static const std::string text = [] {
    const char* env = std::getenv("LUMORA_CORPUS");
    std::ifstream in(env ? env : "/tmp/corpus10.txt", std::ios::binary);
    const std::string corpus((std::istreambuf_iterator<char>(in)), {});
    std::string t;
    while (!corpus.empty() && t.size() < (30u << 20)) t += corpus;
    return t;
  }();
  return text;
}

std::unique_ptr<TLumoraEditor>& WindowSlot() {
  static std::unique_ptr<TLumoraEditor> w;
  return w;
}

TLumoraEditor& Window() {
  static QTemporaryDir dir;
  std::unique_ptr<TLumoraEditor>& w = WindowSlot();
  if (!w) w = [] {
    qputenv("LUMORA_USER_DIR", (dir.path() + "/cfg").toLocal8Bit());
    qputenv("LUMORA_RUNTIME_DIR", (dir.path() + "/run").toLocal8Bit());
    auto window = std::make_unique<TLumoraEditor>(QStringList());
    window->resize(1200, 900);
    window->show();
    window->Editor(1)->SetText(Document());
    window->Editor(1)->Model().SelectAll();
    QCoreApplication::processEvents();
    return window;
  }();
  return *w;
}

void BM_KeyReleaseWith30MBSelected(benchmark::State& state) {
  if (Document().empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  TLumoraEditor& w = Window();
  // Tab 0 of the lower panel is the code list.
  w.Part<QTabWidget>("CodePanel")->setCurrentIndex(state.range(0) ? 0 : 1);
  editor::TEditor* e = w.Editor(1);
  const std::size_t length = e->Model().TextLength();
  bool shorter = false;
  for (auto _ : state) {
    // Arg 2: the selection changed by the key (Shift+Left and back), as the
    // first release after a new selection.
    if (state.range(0) == 2) {
      shorter = !shorter;
      e->Model().Select(0, shorter ? length - 1 : length);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(e, &release);
  }
  state.counters["selected_MB"] = static_cast<double>(e->Model().SelectedCodePoints()) / (1 << 20);
  state.SetLabel(state.range(0) == 0 ? "another tab" : state.range(0) == 1 ? "code tab showing" : "code tab, new selection");
}
BENCHMARK(BM_KeyReleaseWith30MBSelected)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  WindowSlot().reset();  // before the application goes
  return 0;
}
