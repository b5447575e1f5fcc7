// In-memory throughput of detection and conversion on real Japanese prose.
// Set LUMORA_CORPUS to a UTF-8 text (bench/make-corpus.sh makes one).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/document/codec.h"
#include "core/document/kanjicode.h"

namespace {

const std::string& Corpus() {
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
  static std::string cache[9];
  auto& s = cache[static_cast<int>(code)];
  if (s.empty()) s = lumora::EncodeText(Corpus(), code, {}, lumora::TRawBytes::Keep, nullptr);
  return s;
}

void Decode(benchmark::State& state, lumora::TCodeKind code) {
  const std::string& bytes = Encoded(code);
  for (auto _ : state) {
    const auto d = lumora::DetectBytes(bytes.substr(0, lumora::kSampleSize), bytes.size());
    benchmark::DoNotOptimize(d);
    std::string text = lumora::NormalizeLineEnds(lumora::DecodeBytes(bytes, code));
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void Encode(benchmark::State& state, lumora::TCodeKind code) {
  const std::string& text = Corpus();
  for (auto _ : state) {
    std::string bytes = lumora::EncodeText(text, code, {}, lumora::TRawBytes::Keep, nullptr);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK_CAPTURE(Decode, SjisToUtf8, lumora::TCodeKind::Sjis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, EucToUtf8, lumora::TCodeKind::Euc)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, JisToUtf8, lumora::TCodeKind::Jis83)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Utf8ToSjis, lumora::TCodeKind::Sjis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Utf8ToEuc, lumora::TCodeKind::Euc)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
