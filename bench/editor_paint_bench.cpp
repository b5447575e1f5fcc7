// Painting the editing control over a large wrapped Japanese text: one frame
// at pages spread over the whole text, one frame per single-row scroll, and a
// keystroke at the very end of the text followed by its frame. The text comes
// from LUMORA_CORPUS (default /tmp/corpus50.txt, made by
// bench/make-corpus.sh 50 /tmp/corpus50.txt). Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "editor/view/teditor.h"

using lumora::editor::TEditor;

namespace {

std::string Corpus() {
  const char* path = std::getenv("LUMORA_CORPUS");
  std::ifstream in(path ? path : "/tmp/corpus50.txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Shows the control with the text and lets it settle.
std::unique_ptr<TEditor> Shown(std::unique_ptr<TEditor> e, const std::string& text) {
  e->SetText(text);
  e->resize(1000, 800);
  e->show();
  QCoreApplication::processEvents();
  return e;
}

TEditor* Loaded() {
  static std::unique_ptr<TEditor> editor = [] {
    auto e = std::make_unique<TEditor>();
    e->SetWordWrap(true);
    e->SetWrapWidth(80);
    auto lb = e->Leftbar();
    lb.Visible = true;
    e->SetLeftbar(lb);
    auto marks = e->Marks();
    marks.Underline = true;
    e->SetMarks(marks);
    return Shown(std::move(e), Corpus());
  }();
  return editor.get();
}

void Frame(TEditor* e, QImage& img) {
  QPainter p(&img);
  e->PaintView(p, img.rect());
}

void BM_PaintFrameAcrossText(benchmark::State& state) {
  TEditor* e = Loaded();
  if (e->Model().TextLength() < 1000) {
    state.SkipWithError("no corpus");
    return;
  }
  QImage img(e->viewport()->size(), QImage::Format_RGB32);
  const std::size_t rows = e->Model().RowCount();
  std::size_t k = 0;
  for (auto _ : state) {
    e->SetTopRow((k++ * 7919 * 131) % rows);  // pages spread over the text
    Frame(e, img);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["visible_rows"] = e->VisibleRows();
}

void BM_PaintFrameScrollOneRow(benchmark::State& state) {
  TEditor* e = Loaded();
  QImage img(e->viewport()->size(), QImage::Format_RGB32);
  e->SetTopRow(e->Model().RowCount() / 2);
  for (auto _ : state) {
    e->SetTopRow(e->TopRow() + 1);
    Frame(e, img);
  }
}

void BM_TypeAtEndAndPaint(benchmark::State& state) {
  TEditor* e = Loaded();
  QImage img(e->viewport()->size(), QImage::Format_RGB32);
  e->Model().MoveDocEnd();
  e->ScrollCaretIntoView();
  e->setFocus();
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(e, &press);
    Frame(e, img);
  }
  e->Model().Undo();  // the typed run is one step
}

// One line of 10 MB with word wrap off (the corpus with its line ends taken
// out): a frame scrolled sideways by a page, and the mouse moving over it.
TEditor* LongLine() {
  static std::unique_ptr<TEditor> editor = [] {
    std::string text = Corpus();
    text.resize(std::min<std::size_t>(text.size(), 10 * 1000 * 1000));
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.pop_back();
    for (char& c : text) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    auto e = std::make_unique<TEditor>();
    e->SetWordWrap(false);
    return Shown(std::move(e), text);
  }();
  return editor.get();
}

void BM_LongLineScrollSideways(benchmark::State& state) {
  TEditor* e = LongLine();
  if (e->Model().TextLength() < 1000) {
    state.SkipWithError("no corpus");
    return;
  }
  QImage img(e->viewport()->size(), QImage::Format_RGB32);
  const std::size_t length = e->Model().TextLength();
  std::size_t k = 0;
  for (auto _ : state) {
    // The caret to places spread over the line, the view after it.
    e->Model().SetCaretOffset((k++ * 7919 * 131) % length);
    e->ScrollCaretIntoView();
    Frame(e, img);
  }
  state.counters["scrolled_columns"] =
      static_cast<double>(e->horizontalScrollBar()->value()) / e->AveCharWidth();
}

void BM_LongLineHover(benchmark::State& state) {
  TEditor* e = LongLine();
  e->horizontalScrollBar()->setValue(e->horizontalScrollBar()->maximum() / 2);
  int x = 0;
  for (auto _ : state) {
    x = (x + 37) % e->viewport()->width();
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 40), e->viewport()->mapToGlobal(QPointF(x, 40)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(e->viewport(), &move);
  }
}

BENCHMARK(BM_PaintFrameAcrossText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongLineScrollSideways)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongLineHover)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintFrameScrollOneRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeAtEndAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
