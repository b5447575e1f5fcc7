// The built-in dictionary on Debian's edict: building its index, the first
// lookup of a fresh start (the kept index mapped, one word looked up), and a
// batch lookup of 10,000 words.
//   build-bench/bench/dictionary_bench [--benchmark_repetitions=5]
// Needs /usr/share/edict/edict (Debian package edict).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/document/marlfileunit.h"
#include "core/langtools/batchlookup.h"
#include "core/langtools/dictlink.h"
#include "core/langtools/edict.h"

namespace {

using namespace lumora;

const std::string& IndexFolder() {
  static const std::string folder = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("lumora-dict-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
  }();
  return folder;
}

TDictLinkOptions Options() {
  TDictLinkOptions o;
  o.dictionaryPaths = {kDefaultEdictPath};
  o.indexFolder = IndexFolder();
  return o;
}

// 9,000 headwords spread over the dictionary and 1,000 words it does not have.
std::string WordList() {
  TMarlFileUnit unit;
  unit.OpenLineReader(kDefaultEdictPath);
  std::vector<std::string> all;
  while (!unit.AtEndOfFile()) {
    const auto e = ParseEdictLine(unit.ReadLine());
    if (e) all.push_back(e->headwords.front());
  }
  std::string list;
  const std::size_t step = all.size() / 9000;
  for (std::size_t i = 0; i < 9000; ++i) list += all[i * step] + "\n";
  for (int i = 0; i < 1000; ++i) list += "nosuchword" + std::to_string(i) + "\n";
  return list;
}

void BM_IndexBuild(benchmark::State& state) {
  for (auto _ : state) {
    const std::string folder = IndexFolder() + "/build";
    std::filesystem::remove_all(folder);
    auto r = TEdictDictionary::Open(kDefaultEdictPath, folder);
    if (!r.dictionary) state.SkipWithError(r.error.c_str());
    state.counters["entries"] = r.dictionary ? static_cast<double>(r.dictionary->EntryCount()) : 0;
    state.counters["index_MB"] = static_cast<double>(std::filesystem::file_size(r.indexPath)) / 1e6;
  }
}
BENCHMARK(BM_IndexBuild)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirstLookup(benchmark::State& state) {
  TEdictDictionary::Open(kDefaultEdictPath, IndexFolder());  // the kept index, made once
  for (auto _ : state) {
    TDictionaryLink link(Options());
    const TLookupResult r = link.Lookup({"勉強", kDictTabFormat, false, false});
    if (r.answer.empty()) state.SkipWithError("勉強 not found");
    benchmark::DoNotOptimize(r.answer.data());
  }
}
BENCHMARK(BM_FirstLookup)->Unit(benchmark::kMillisecond);

void BM_Batch10k(benchmark::State& state) {
  const std::string words = WordList();
  TDictionaryLink link(Options());
  link.Lookup({"勉強", "$w", false, false});  // open the dictionary outside the timing
  std::size_t answers = 0;
  for (auto _ : state) {
    const TBatchResult r = RunBatchLookup(link, words, kBatchDefaultFormat, false);
    answers = r.answers.size();
  }
  state.counters["answers"] = static_cast<double>(answers);
}
BENCHMARK(BM_Batch10k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::remove_all(IndexFolder());
  return 0;
}
