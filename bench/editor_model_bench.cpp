// The editor model on a large Japanese text: load and lay out, a one-character
// edit in the middle, a search that finds nothing, and the memory the model
// holds. The text comes from LUMORA_CORPUS (default /tmp/corpus50.txt, made by
// bench/make-corpus.sh 50 /tmp/corpus50.txt).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "editor/model/editormodel.h"

using namespace lumora::editor;

namespace {

const std::string& Corpus() {
  static const std::string text = [] {
    const char* path = std::getenv("LUMORA_CORPUS");
    std::ifstream in(path ? path : "/tmp/corpus50.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return text;
}

void Configure(EditorModel& m) {
  m.SetWordWrap(true);
  m.SetWrapWidth(80);
  WrapOptions o;
  o.Leading = true;
  o.WordBreak = true;
  o.FollowPunctuation = true;
  m.SetWrapOption(o);
}

EditorModel& Loaded() {
  static std::unique_ptr<EditorModel> m = [] {
    auto p = std::make_unique<EditorModel>();
    Configure(*p);
    p->SetText(Corpus());
    return p;
  }();
  return *m;
}

void BM_LoadAndLayout80(benchmark::State& state) {
  const std::string& text = Corpus();
  if (text.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  for (auto _ : state) {
    const std::size_t heapBefore = mallinfo2().uordblks;
    EditorModel m;
    Configure(m);
    m.SetText(text);
    benchmark::DoNotOptimize(m.RowCount());
    // Heap bytes the loaded model holds, allocator overhead included.
    const std::size_t heap = mallinfo2().uordblks - heapBefore;
    state.counters["rows"] = static_cast<double>(m.RowCount());
    state.counters["memory_ratio"] = static_cast<double>(m.MemoryUsage()) / static_cast<double>(text.size());
    state.counters["heap_ratio"] = static_cast<double>(heap) / static_cast<double>(text.size());
  }
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_LoadAndLayout80)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each iteration types one character in the middle and deletes it again, so
// the line keeps its length: the time is that of two edits.
void BM_InsertCharInMiddle(benchmark::State& state) {
  EditorModel& m = Loaded();
  const std::size_t mid = m.Document().SnapOffset(m.TextLength() / 2);
  for (auto _ : state) {
    m.SetCaretOffset(mid);
    m.TypeText("あ");
    benchmark::DoNotOptimize(m.CaretRow());
    m.Backspace();
  }
}
BENCHMARK(BM_InsertCharInMiddle)->Unit(benchmark::kMicrosecond);

void BM_InsertLineBreakInMiddle(benchmark::State& state) {
  EditorModel& m = Loaded();
  const std::size_t mid = m.TextLength() / 3;
  for (auto _ : state) {
    m.SetCaretOffset(mid);
    m.InsertNewLine();
    benchmark::DoNotOptimize(m.RowCount());
    m.Backspace();
  }
}
BENCHMARK(BM_InsertLineBreakInMiddle)->Unit(benchmark::kMicrosecond);

void BM_SearchMissingWord(benchmark::State& state) {
  EditorModel& m = Loaded();
  const auto options = static_cast<SearchOptions>(state.range(0));
  for (auto _ : state) {
    TextMatcher matcher(state.range(1) ? "のではないXYZ" : "見つからない語句", options);
    benchmark::DoNotOptimize(matcher.FindForward(m.Document(), 0));
  }
}
BENCHMARK(BM_SearchMissingWord)
    ->Args({SearchOption::Forward, 0})
    ->Args({SearchOption::Forward | SearchOption::NoMatchZenkaku | SearchOption::IncludeCRLF |
                SearchOption::IncludeSpace,
            0})
    ->Args({SearchOption::Forward, 1})  // starts with the commonest character
    ->Unit(benchmark::kMillisecond);

// Find next, over and over, for a word that occurs every few lines: the cost
// of a search call when the hit is near.
void BM_SearchNextNearHit(benchmark::State& state) {
  EditorModel& m = Loaded();
  m.SetCaretOffset(0);
  for (auto _ : state) {
    if (!m.Search("する", SearchOption::Forward)) m.SetCaretOffset(0);
  }
}
BENCHMARK(BM_SearchNextNearHit)->Unit(benchmark::kMicrosecond);

void BM_SearchMissingAsciiWord(benchmark::State& state) {
  EditorModel& m = Loaded();
  for (auto _ : state) {
    TextMatcher matcher("zzqqx", SearchOption::Forward | SearchOption::WholeWord);
    benchmark::DoNotOptimize(matcher.FindForward(m.Document(), 0));
  }
}
BENCHMARK(BM_SearchMissingAsciiWord)->Unit(benchmark::kMillisecond);

void BM_RowLookups(benchmark::State& state) {
  EditorModel& m = Loaded();
  std::size_t r = 0;
  for (auto _ : state) {
    r = (r + 7919) % m.RowCount();
    benchmark::DoNotOptimize(m.Document().Row(r));
    benchmark::DoNotOptimize(m.Document().RowOfOffset(r * 10 % m.TextLength()));
  }
}
BENCHMARK(BM_RowLookups);

}  // namespace

// Replace-all on 10 MB holding 100,000 hits, words wrapping at 80 columns:
// one pass and one undo step (the target is well under a second).
void BM_ReplaceAll100kHits(benchmark::State& state) {
  // 100 bytes a piece: 32 of Japanese around the word, a line end every fourth piece.
  std::string text;
  for (int i = 0; i < 100000; ++i) {
    text += "日本語の文章に";     // 21 bytes
    text += "検索語";             // 9 bytes: the hit
    text += "が出てくる例です";   // 24 bytes
    text += i % 4 == 3 ? "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRST\r\n" : "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUV";
  }
  std::size_t hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EditorModel m;
    Configure(m);
    m.SetText(text);
    state.ResumeTiming();
    hits = m.ReplaceAll("検索語", SearchOption::Forward, "置き換えた語");
    benchmark::DoNotOptimize(m.TextLength());
  }
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_ReplaceAll100kHits)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
