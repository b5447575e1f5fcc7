// Every text conversion command on a whole 10 MB document selected at once, as
// the editor hands it over (UTF-8, CR LF). Corpus: $LUMORA_CORPUS, default
// /tmp/corpus10.txt (bench/make-corpus.sh makes one).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "core/commands/convertactions.h"
#include "core/document/marlfileunit.h"

namespace {

using namespace lumora;

const std::string& Corpus() {
  static const std::string text = [] {
    const char* env = std::getenv("LUMORA_CORPUS");
    const std::string path = env ? env : "/tmp/corpus10.txt";
    TMarlFileUnit unit;
    std::string t;
    if (!unit.LoadFileAs(path, TCodeKind::Utf, t)) {
      std::cerr << path << ": " << unit.Message.text << '\n';
      std::exit(1);
    }
    return t;
  }();
  return text;
}

void BM_Convert(benchmark::State& state, TConvertCommand command) {
  const std::string& text = Corpus();
  std::size_t out = 0;
  for (auto _ : state) {
    const TConversion r = ConvertSelection(command, text, "> ");
    out = r.text.size();
    benchmark::DoNotOptimize(r.text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["out_MB"] = static_cast<double>(out) / 1e6;
}

const bool registered = [] {
  for (const auto& a : ConvertActions()) {
    benchmark::RegisterBenchmark(std::string(a.name).c_str(), BM_Convert, a.command)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
