// Word-group capture: 500 keywords over a 5 MB document, its lines wrapped at
// 80 columns as the editor lays them out. Corpus: $LUMORA_CORPUS, default
// /tmp/corpus5.txt (bench/make-corpus.sh 5 /tmp/corpus5.txt makes one).
// Keywords: words of two to four characters taken from the text itself, most
// of them plain, one in ten a small expression.
// BM_CaptureWordFile: with LUMORA_CAPTURE_WORDS naming a file of one word a
// line (bench/peers.sh makes it from the most frequent words), those words
// over the corpus's lines, unwrapped, as `rg -F -o -f` sees them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <set>

#include "core/document/marlfileunit.h"
#include "core/search/capture.h"
#include "core/text/utf8.h"
#include "editor/model/textdocument.h"

namespace {

using namespace lumora;

const std::vector<std::string>& Rows() {
  static const std::vector<std::string> rows = [] {
    const char* env = std::getenv("LUMORA_CORPUS");
    const std::string path = env ? env : "/tmp/corpus5.txt";
    TMarlFileUnit unit;
    std::string text;
    if (!unit.LoadFileAs(path, TCodeKind::Utf, text)) {
      std::cerr << path << ": " << unit.Message.text << '\n';
      std::exit(1);
    }
    editor::LayoutSettings layout;
    layout.wrapWidth = 80;
    editor::TextDocument doc(layout);
    doc.SetText(text);
    std::vector<std::string> r;
    r.reserve(doc.RowCount());
    for (std::size_t k = 0; k < doc.RowCount(); ++k) r.emplace_back(doc.RowText(k));
    return r;
  }();
  return rows;
}

std::vector<TKeywordLine> Keywords(std::size_t count) {
  const auto& rows = Rows();
  std::mt19937 rng(500);
  std::set<std::string> seen;
  std::vector<TKeywordLine> out;
  while (out.size() < count) {
    const std::string& row = rows[rng() % rows.size()];
    const std::u32string u = ToU32(row);
    if (u.size() < 6) continue;
    const std::size_t len = 2 + rng() % 3;
    const std::size_t at = rng() % (u.size() - len);
    std::string word = FromU32(u.substr(at, len));
    if (word.find_first_of(" ,\"\t\\.^$[]|*+?()") != std::string::npos || !seen.insert(word).second) continue;
    if (out.size() % 10 == 9) word = "[" + FromU32(u.substr(at, 1)) + "]" + FromU32(u.substr(at + 1, len - 1)) + "+";
    out.push_back(ParseWordGroupLine("\"" + word + "\",info", out.size() + 1));
  }
  return out;
}

void BM_Capture500Keywords(benchmark::State& state) {
  const auto& rows = Rows();
  const auto keywords = Keywords(500);
  std::size_t bytes = 0;
  for (const auto& r : rows) bytes += r.size();
  std::size_t hits = 0;
  for (auto _ : state) {
    // The copy of the rows at the start is part of every run.
    const TWordGroupCapture capture(rows);
    hits = capture.Run(keywords).hits.size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["rows"] = static_cast<double>(rows.size());
  state.counters["MB"] = static_cast<double>(bytes) / (1 << 20);
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_Capture500Keywords)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CaptureWordFile(benchmark::State& state) {
  const char* words = std::getenv("LUMORA_CAPTURE_WORDS");
  if (!words) {
    state.SkipWithError("LUMORA_CAPTURE_WORDS is not set");
    return;
  }
  std::vector<TKeywordLine> keywords;
  std::string message;
  if (!ReadWordGroupFile(words, keywords, message)) {
    state.SkipWithError("the word file cannot be read");
    return;
  }
  const char* env = std::getenv("LUMORA_CORPUS");
  TMarlFileUnit unit;
  std::string text;
  if (!unit.LoadFileAs(env ? env : "/tmp/corpus5.txt", TCodeKind::Utf, text)) {
    state.SkipWithError("the corpus cannot be read");
    return;
  }
  std::vector<std::string> rows;
  for (std::string_view line : editor::SplitLines(text)) rows.emplace_back(line);
  const std::vector<bool> endsLine(rows.size(), true);
  std::size_t hits = 0;
  for (auto _ : state) {
    const TWordGroupCapture capture(rows, endsLine);
    hits = capture.Run(keywords).hits.size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_CaptureWordFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
