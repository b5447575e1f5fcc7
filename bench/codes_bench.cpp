// In-memory throughput of detection and conversion on real Japanese prose.
// Set LUMORA_CORPUS to a UTF-8 text (bench/make-corpus.sh makes one).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/document/codec.h"
#include "core/document/kanjicode.h"
#include "core/document/marlfileunit.h"

namespace {

const std::string& Corpus() {
  // Read once, on the first call, in binary mode, so line ends reach the benchmarks exactly as the
  // file has them.
  static const std::string text = [] {
    const char* path = std::getenv("LUMORA_CORPUS");
    std::ifstream in(path ? path : "/tmp/corpus20.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }();
  return text;
}

const std::string& Encoded(lumora::TCodeKind code) {
  // Indexed by the numeric value of the code, so a code passed in must be below 9.
  static std::string cache[9];
  auto& s = cache[static_cast<int>(code)];
  // Encoded on the first request and kept, so later calls for the same code, such as repeated runs
  // of Load, reuse the bytes.
  if (s.empty()) s = lumora::EncodeText(Corpus(), code, {}, lumora::TRawBytes::Keep, nullptr);
  return s;
}

// Loading a file as the editor does: detection, reading, decoding and line ends.
void Load(benchmark::State& state, lumora::TCodeKind code) {
  const std::string& bytes = Encoded(code);
  const std::string path = "/tmp/lumora-codes-bench.txt";
  // Written before the loop, so the timing covers reading the file but not making it.
  lumora::WriteWholeFile(path, bytes);
  for (auto _ : state) {
    // A new unit and string for each pass, so no state carries over from the previous load.
    lumora::TMarlFileUnit unit;
    std::string text;
    unit.LoadFile(path, text);
    benchmark::DoNotOptimize(text);
  }
  std::remove(path.c_str());
  // Counts encoded bytes: a kana is two bytes in Shift_JIS but three in UTF-8, so equal times give
  // different rates.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void Encode(benchmark::State& state, lumora::TCodeKind code) {
  const std::string& text = Corpus();
  for (auto _ : state) {
    std::string bytes = lumora::EncodeText(text, code, {}, lumora::TRawBytes::Keep, nullptr);
    benchmark::DoNotOptimize(bytes);
  }
  // Counts the UTF-8 input, not the output, so the rates of both target codes share one base.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK_CAPTURE(Load, Sjis, lumora::TCodeKind::Sjis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load, Euc, lumora::TCodeKind::Euc)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load, Jis, lumora::TCodeKind::Jis83)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load, Utf8, lumora::TCodeKind::Utf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Utf8ToSjis, lumora::TCodeKind::Sjis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Utf8ToEuc, lumora::TCodeKind::Euc)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
