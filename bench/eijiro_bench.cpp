// The built-in dictionary on a dictionary of EIJIRO's size: a generated file
// of 2,000,000 lines in the EIJIRO text form, in Shift_JIS (about 1.5 lines
// per headword, some with examples). Measures making its index, opening the
// kept index at a fresh start, and lookups through the whole link (exact,
// forward, and a word that is not there, which runs every word-form rule).
//   build/bench/eijiro_bench [--lines=N]
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/langtools/dictlink.h"
#include "core/langtools/edict.h"

namespace {

using namespace lumora;

std::size_t g_lines = 2'000'000;

const std::string& Folder() {
  static const std::string folder = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("lumora-eijiro-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
  }();
  return folder;
}

std::string ToSjis(const std::string& utf8) {
  iconv_t cd = ::iconv_open("CP932", "UTF-8");
  std::string out(utf8.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size(), outLeft = out.size();
  char* o = out.data();
  ::iconv(cd, &in, &inLeft, &o, &outLeft);
  ::iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// A headword for every number: letters drawn from it, so that they sort
// unlike their order in the file, as real headwords do.
std::string Headword(std::uint64_t n) {
  static const char* const syllables[] = {"ab", "ex", "con", "ti", "ver", "al", "pro", "re", "mo", "un",
                                          "ing", "ly", "st", "qu", "ra", "el", "or", "is", "ment", "ed"};
  std::string w;
  std::uint64_t x = n * 2654435761u + 12345;
  do {
    w += syllables[x % 20];
    x /= 20;
  } while (x);
  return w;
}

std::vector<std::string> g_headwords;

const std::string& DictionaryFile() {
  static const std::string path = [] {
    const std::string p = Folder() + "/EIJIRO-GEN.TXT";
    const std::string pos[] = {ToSjis("{名}"), ToSjis("{他動-1}"), ToSjis("{自動}"), ToSjis("{形}"), ""};
    const std::string mean[] = {ToSjis("〔計画・活動などを〕断念する、中止する"), ToSjis("見捨てられた、捨てられた"),
                                ToSjis("能力、才能、手腕◆【類】skill"), ToSjis("〈米俗〉すてきな、かっこいい"),
                                ToSjis("〔法律〕権利の放棄")};
    const std::string example = ToSjis("■・They abandoned the plan.  彼らはその計画を断念した。");
    const std::string mark = ToSjis("■");
    std::mt19937 rng(28);
    std::ofstream out(p, std::ios::binary);
    std::string buf;
    std::size_t lines = 0;
    for (std::uint64_t n = 0; lines < g_lines; ++n) {
      const std::string w = Headword(n);
      g_headwords.push_back(w);
      const unsigned count = 1 + (rng() % 4 == 0 ? 1 + rng() % 3 : 0);
      for (unsigned k = 0; k < count && lines < g_lines; ++k, ++lines) {
        buf += mark + w + "  " + pos[rng() % 5] + " : " + mean[rng() % 5];
        if (rng() % 8 == 0) buf += example;
        buf += "\r\n";
      }
      if (buf.size() > (1u << 20)) {
        out << buf;
        buf.clear();
      }
    }
    out << buf;
    return p;
  }();
  return path;
}

TDictLinkOptions Options() {
  TDictLinkOptions o;
  o.dictionaryPaths = {DictionaryFile()};
  o.indexFolder = Folder() + "/index";
  return o;
}

void BM_EijiroIndexBuild(benchmark::State& state) {
  const std::string file = DictionaryFile();
  for (auto _ : state) {
    std::filesystem::remove_all(Folder() + "/index");
    const auto r = TEdictDictionary::Open(file, Folder() + "/index");
    if (!r.dictionary) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    state.counters["lines"] = static_cast<double>(g_lines);
    state.counters["entries"] = static_cast<double>(r.dictionary->EntryCount());
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    state.counters["index_MB"] = static_cast<double>(std::filesystem::file_size(r.indexPath)) / 1e6;
  }
}
BENCHMARK(BM_EijiroIndexBuild)->Iterations(1)->Unit(benchmark::kMillisecond);

// A fresh start: the kept index mapped and one word looked up.
void BM_EijiroFirstLookup(benchmark::State& state) {
  const std::string word = g_headwords[g_headwords.size() / 3];
  for (auto _ : state) {
    TDictionaryLink link(Options());
    const TLookupResult r = link.Lookup({word, kDictTabFormat, false, false});
    if (r.answer.empty()) state.SkipWithError("headword not found");
  }
}
BENCHMARK(BM_EijiroFirstLookup)->Unit(benchmark::kMillisecond);

// Lookups as the dictionary tab makes them, of headwords spread over the file.
void BM_EijiroLookup(benchmark::State& state) {
  const bool forward = state.range(0) != 0;
  TDictionaryLink link(Options());
  link.Lookup({"a", "$w", false, false});
  std::mt19937 rng(5);
  std::size_t found = 0, asked = 0;
  for (auto _ : state) {
    const std::string& w = g_headwords[rng() % g_headwords.size()];
    const TLookupResult r = link.Lookup({forward ? w.substr(0, 3) : w, kDictTabFormat, forward, false});
    found += !r.answer.empty();
    ++asked;
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(asked);
}
BENCHMARK(BM_EijiroLookup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A word not in the dictionary with "最適語": lower case, then ever shorter
// beginnings, each a lookup.
void BM_EijiroBestWordMiss(benchmark::State& state) {
  TDictionaryLink link(Options());
  link.Lookup({"a", "$w", false, false});
  std::size_t tried = 0;
  for (auto _ : state) {
    TDictSearchInput in;
    in.word = "Zyxwvutsrqponmlk";
    in.forward = false;
    const TDictSearchResult r = DictionarySearch(link, in);
    tried = r.wordsTried.size();
  }
  state.counters["lookups"] = static_cast<double>(tried);
}
BENCHMARK(BM_EijiroBestWordMiss)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]).starts_with("--lines=")) g_lines = std::stoull(std::string(argv[i]).substr(8));
  }
  benchmark::Initialize(&argc, argv);
  const auto t0 = std::chrono::steady_clock::now();
  DictionaryFile();
  std::fprintf(stderr, "generated %zu lines in %.1f s\n", g_lines,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::remove_all(Folder());
  return 0;
}
