// Throughput of the whole-file UTF-8 check of the default detection, beside
// loading the same file, on a large file: Japanese prose (LUMORA_CORPUS, a
// UTF-8 text; bench/make-corpus.sh makes one) repeated to 256 MiB, and an
// English text of the same size. The check must cost well under the load.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/document/detect.h"
#include "core/document/marlfileunit.h"
#include "core/document/safewrite.h"

namespace {

constexpr std::size_t kSize = 256u << 20;

std::string Repeated(std::string piece) {
  std::string out;
  out.reserve(kSize + piece.size());
  while (out.size() < kSize) out += piece;
  return out;
}

const std::string& Japanese() {
  static const std::string text = [] {
    const char* path = std::getenv("LUMORA_CORPUS");
    std::ifstream in(path ? path : "/tmp/corpus20.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string corpus = ss.str();
    if (corpus.empty()) corpus = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。\n";
    return Repeated(corpus);
  }();
  return text;
}

const std::string& English() {
  static const std::string text =
      Repeated("The quick brown fox jumps over the lazy dog, and a translator checks every line twice.\n");
  return text;
}

// An English manual with one Japanese word at its very end: the whole file is walked.
const std::string& EnglishThenJapanese() {
  static const std::string text = English() + "名前\n";
  return text;
}

void Check(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) {
    lumora::TUtf8Check check;
    check.Feed(bytes);
    check.Finish(true);
    benchmark::DoNotOptimize(check.LooksLikeText());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// Detection as a document open runs it: the file read a piece at a time and checked.
void DetectFile(benchmark::State& state, const std::string& bytes) {
  const std::string path = "/tmp/lumora-detect-bench.txt";
  lumora::WriteWholeFile(path, bytes);
  for (auto _ : state) {
    lumora::TMarlFileUnit unit;
    benchmark::DoNotOptimize(unit.DetectFileCode(path));
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// The whole open: detection, reading and decoding.
void Load(benchmark::State& state, const std::string& bytes) {
  const std::string path = "/tmp/lumora-detect-bench-load.txt";
  lumora::WriteWholeFile(path, bytes);
  for (auto _ : state) {
    lumora::TMarlFileUnit unit;
    std::string text;
    unit.LoadFile(path, text);
    benchmark::DoNotOptimize(text);
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK_CAPTURE(Check, English, English())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Check, EnglishThenJapanese, EnglishThenJapanese())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Check, Japanese, Japanese())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DetectFile, English, English())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DetectFile, Japanese, Japanese())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load, EnglishThenJapanese, EnglishThenJapanese())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load, Japanese, Japanese())->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
