// The fountains on the control's styling hook: a keystroke on an ordinary line
// (the edited line and the rows below it on a screen are coloured again), the
// first screen of a 50 MB C++ or HTML text (what opening it shows) against
// loading that text, and colouring a whole text (what a jump to its end
// costs), and that jump again after an edit near the top. The texts are the sample files repeated to 50 MB
// (LUMORA_FOUNTAIN_MB overrides the size).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "editor/fountains/fountain.h"
#include "editor/model/editormodel.h"

using namespace lumora;
using namespace lumora::editor;

namespace {

constexpr std::size_t kScreenLines = 50;

const char* SampleName(TFountainKind kind) {
  switch (kind) {
    case TFountainKind::Html: return "sample.htm";
    case TFountainKind::Delphi: return "sample.pas";
    case TFountainKind::Perl: return "sample.pl";
    default: return "sample.cpp";
  }
}

const std::string& BigText(TFountainKind kind) {
  static std::map<TFountainKind, std::string> texts;
  auto& t = texts[kind];
  if (t.empty()) {
    std::ifstream in(std::string(LUMORA_SOURCE_DIR) + "/data/" + SampleName(kind), std::ios::binary);
    const std::string sample((std::istreambuf_iterator<char>(in)), {});
    const char* mb = std::getenv("LUMORA_FOUNTAIN_MB");
    const std::size_t size = static_cast<std::size_t>(mb ? std::atoi(mb) : 50) << 20;
    t.reserve(size + sample.size());
    while (!sample.empty() && t.size() < size) t += sample;
  }
  return t;
}

EditorModel& Loaded(TFountainKind kind) {
  static std::map<TFountainKind, std::unique_ptr<EditorModel>> models;
  auto& m = models[kind];
  if (!m) {
    m = std::make_unique<EditorModel>();
    m->SetText(BigText(kind));
  }
  return *m;
}

TFountainKind KindOf(const benchmark::State& state) { return static_cast<TFountainKind>(state.range(0)); }

// One character typed in the middle of an ordinary line deep in the text; the
// view then colours the edited line and the screen below it.
void BM_Keystroke(benchmark::State& state) {
  const TFountainKind kind = KindOf(state);
  EditorModel& m = Loaded(kind);
  const auto fountain = MakeFountain(InitialFountain(kind));
  LineStyleCache cache;
  cache.SetStyler(fountain.get());
  std::vector<StyledRun> runs;
  std::size_t line = 5000;  // an ordinary code line of the sample
  while (m.Document().Line(line).size() < 20) ++line;
  for (std::size_t l = line; l < line + kScreenLines; ++l) cache.Runs(m.Document(), l, runs);
  const std::size_t at = m.Document().LineStart(line) + m.Document().Line(line).size() / 2;
  bool insert = true;
  for (auto _ : state) {
    m.Select(at, insert ? at : at + 1);
    m.ReplaceSelection(insert ? "x" : "");
    insert = !insert;
    cache.Invalidate(line);
    for (std::size_t l = line; l < line + kScreenLines; ++l) cache.Runs(m.Document(), l, runs);
    benchmark::DoNotOptimize(runs.data());
  }
  state.SetLabel(FountainClassName(kind));
}

// A character typed near the top of a text coloured to its end, then the jump
// to the end: the view colours the last screen again.
void BM_EditThenEnd(benchmark::State& state) {
  const TFountainKind kind = KindOf(state);
  EditorModel& m = Loaded(kind);
  const auto fountain = MakeFountain(InitialFountain(kind));
  LineStyleCache cache;
  cache.SetStyler(fountain.get());
  std::vector<StyledRun> runs;
  const std::size_t last = m.Document().LineCount() - 1;
  cache.Runs(m.Document(), last, runs);
  std::size_t line = 50;
  while (m.Document().Line(line).size() < 20) ++line;
  const std::size_t at = m.Document().LineStart(line) + m.Document().Line(line).size() / 2;
  bool insert = true;
  for (auto _ : state) {
    m.Select(at, insert ? at : at + 1);
    m.ReplaceSelection(insert ? "x" : "");
    insert = !insert;
    const auto& e = m.LastEdit();
    cache.Edited(e.firstLine, e.lastLine, e.lineDelta);
    for (std::size_t l = last + 1 - kScreenLines; l <= last; ++l) cache.Runs(m.Document(), l, runs);
    benchmark::DoNotOptimize(runs.data());
  }
  state.SetLabel(FountainClassName(kind));
}

// What opening shows: the first screen coloured, on a text already loaded.
void BM_FirstScreen(benchmark::State& state) {
  const TFountainKind kind = KindOf(state);
  EditorModel& m = Loaded(kind);
  const auto fountain = MakeFountain(InitialFountain(kind));
  std::vector<StyledRun> runs;
  for (auto _ : state) {
    LineStyleCache cache;
    cache.SetStyler(fountain.get());
    for (std::size_t l = 0; l < kScreenLines; ++l) cache.Runs(m.Document(), l, runs);
    benchmark::DoNotOptimize(runs.data());
  }
  state.SetLabel(FountainClassName(kind));
}

// Loading the same text into the model, for comparison with the first screen.
void BM_LoadText(benchmark::State& state) {
  const std::string& text = BigText(KindOf(state));
  for (auto _ : state) {
    EditorModel m;
    m.SetText(text);
    benchmark::DoNotOptimize(m.RowCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetLabel(FountainClassName(KindOf(state)));
}

// Every line coloured once, as a jump to the end of the text needs.
void BM_WholeText(benchmark::State& state) {
  const TFountainKind kind = KindOf(state);
  EditorModel& m = Loaded(kind);
  const auto fountain = MakeFountain(InitialFountain(kind));
  std::vector<StyledRun> runs;
  for (auto _ : state) {
    LineStyleCache cache;
    cache.SetStyler(fountain.get());
    cache.Runs(m.Document(), m.Document().LineCount() - 1, runs);
    benchmark::DoNotOptimize(runs.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BigText(kind).size()));
  state.SetLabel(FountainClassName(kind));
}

void Kinds(benchmark::internal::Benchmark* b) {
  for (int k = 1; k <= 4; ++k) b->Arg(k);
}

}  // namespace

BENCHMARK(BM_Keystroke)->Apply(Kinds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditThenEnd)->Apply(Kinds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreen)->Apply(Kinds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadText)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WholeText)->Apply(Kinds)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
