// The sonar on a 50 MB document with 1000 hits: turning the hits into code
// page 932 positions, the text length a resize needs, and drawing (placement,
// clearing and the dots) on an 800 × 600 picture. Corpus: $LUMORA_CORPUS,
// default /tmp/corpus10.txt (bench/make-corpus.sh makes one), repeated to
// 50 MB; the document is loaded as the editor loads it (CR LF).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "core/analysis/sonar.h"
#include "core/document/marlfileunit.h"
#include "core/text/cp932.h"

namespace {

using namespace lumora;

constexpr std::size_t kDocumentSize = 50u << 20;

const std::string& Document() {
  static const std::string text = [] {
    const char* env = std::getenv("LUMORA_CORPUS");
    const std::string path = env ? env : "/tmp/corpus10.txt";
    TMarlFileUnit unit;
    std::string corpus;
    if (!unit.LoadFileAs(path, TCodeKind::Utf, corpus) || corpus.empty()) {
      std::cerr << path << ": " << unit.Message.text << '\n';
      std::exit(1);
    }
    std::string t;
    t.reserve(kDocumentSize + corpus.size());
    while (t.size() < kDocumentSize) t += corpus;
    return t;
  }();
  return text;
}

// 1000 hits spread over the whole document, each at the start of a line.
const std::vector<TSonarMatch>& Matches() {
  static const std::vector<TSonarMatch> matches = [] {
    const std::string& text = Document();
    std::vector<TSonarMatch> m;
    const std::size_t step = text.size() / kSonarHitLimit;
    for (std::size_t k = 0; k < kSonarHitLimit; ++k) {
      const std::size_t at = text.find('\n', k * step);
      if (at == std::string::npos || at + 1 >= text.size()) break;
      m.push_back({at + 1, 1});
    }
    return m;
  }();
  return matches;
}

void BM_HitsToPositions(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    const TSonarHits hits = SonarFromMatches(text, Matches());
    benchmark::DoNotOptimize(hits.positions.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_HitsToPositions)->Unit(benchmark::kMillisecond);

void BM_TextLength(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) benchmark::DoNotOptimize(Cp932Width(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TextLength)->Unit(benchmark::kMillisecond);

void BM_Draw(benchmark::State& state) {
  const TSonarHits hits = SonarFromMatches(Document(), Matches());
  TSonarPicture picture(800, 600);
  for (auto _ : state) {
    SonarClear(picture);
    const auto dots = SonarPlace(hits, hits.textLength, picture.width, picture.height);
    SonarDraw(picture, dots);
    benchmark::DoNotOptimize(picture.rgb.data());
  }
  state.counters["hits"] = static_cast<double>(hits.positions.size());
}
BENCHMARK(BM_Draw)->Unit(benchmark::kMillisecond);

// A search that finds its 1000 hits spread to the end: the whole text is read.
void BM_SearchSubstring(benchmark::State& state) {
  const std::string& text = Document();
  std::string doc = text;
  const std::string key = "\xE2\x98\x85";  // ★, absent from the corpus
  for (auto m = Matches().rbegin(); m != Matches().rend(); ++m) doc.insert(m->offset, key);
  std::size_t found = 0;
  for (auto _ : state) {
    const TSonarHits hits = SonarSearch(doc, SonarSubstringFind(key));
    found = hits.matches.size();
    benchmark::DoNotOptimize(hits.positions.data());
  }
  state.counters["hits"] = static_cast<double>(found);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_SearchSubstring)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
