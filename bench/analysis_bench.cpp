// Word-break engine on a large corpus of Japanese prose: segmentation alone,
// the whole index (segmentation and the four sorted lists), and the memory the
// entries take. Corpus: $LUMORA_CORPUS, default /tmp/corpus10.txt
// (bench/make-corpus.sh makes one).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "core/analysis/wordbreak.h"
#include "core/document/marlfileunit.h"
#include "core/text/cp932.h"

namespace {

using namespace lumora;

const std::string& Corpus() {
  static const std::string text = [] {
    const char* env = std::getenv("LUMORA_CORPUS");
    const std::string path = env ? env : "/tmp/corpus10.txt";
    TMarlFileUnit unit;
    std::string t;
    // The document text, as the editor would hand it over: UTF-8, CR LF. Read
    // as UTF-8 outright: without a byte-order mark, detection takes a file
    // with a "©" among its first bytes for Shift_JIS.
    if (!unit.LoadFileAs(path, TCodeKind::Utf, t)) {
      std::cerr << path << ": " << unit.Message.text << '\n';
      std::exit(1);
    }
    return t;
  }();
  return text;
}

int LastOf(const std::string& text) { return static_cast<int>(Cp932Width(std::string_view(text))); }

void BM_Segmentation(benchmark::State& state) {
  const std::string& text = Corpus();
  const int last = LastOf(text);
  TWordBreakEngine engine;
  for (auto _ : state) {
    state.PauseTiming();
    std::string copy = text;
    state.ResumeTiming();
    engine.Analyze(std::move(copy), 1, last);
    benchmark::DoNotOptimize(engine.WordCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["words"] = static_cast<double>(engine.WordList().size());
  state.counters["proper_nouns"] = static_cast<double>(engine.ProperNounList().size());
}
BENCHMARK(BM_Segmentation)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholeIndex(benchmark::State& state) {
  const std::string& text = Corpus();
  const int last = LastOf(text);
  TWordBreakEngine engine;
  engine.SortType = static_cast<int>(state.range(0));
  engine.Folding = state.range(1) != 0;
  TWordGrid grids[4];
  for (auto _ : state) {
    state.PauseTiming();
    std::string copy = text;
    for (auto& g : grids) g.Clear();
    state.ResumeTiming();
    engine.Analyze(std::move(copy), 1, last);
    engine.FillWordGrid(grids[0]);
    engine.FillWordReverseGrid(grids[1]);
    engine.FillProperNounGrid(grids[2]);
    engine.FillProperNounReverseGrid(grids[3]);
    benchmark::DoNotOptimize(grids[3].RowCount());
  }
  const double entries = static_cast<double>(engine.WordList().size() + engine.ProperNounList().size());
  std::size_t gridBytes = 0;
  for (const auto& g : grids) gridBytes += static_cast<std::size_t>(g.RowCount()) * sizeof(std::uint32_t);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["entries"] = entries;
  // The engine's entries and their grouping, then with the four lists' rows.
  state.counters["entry_bytes_each"] = static_cast<double>(engine.EntryMemoryBytes()) / entries;
  state.counters["with_lists_bytes_each"] = static_cast<double>(engine.EntryMemoryBytes() + gridBytes) / entries;
}
BENCHMARK(BM_WholeIndex)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0}})
    ->Args({4, 1})
    ->ArgNames({"sort", "fold"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
