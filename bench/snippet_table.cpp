// How often detection names the right code for short snippets of Japanese
// prose in each legacy code: Lumora's default mode, its classic mode and, when
// installed, nkf --guess on the same bytes.
//
//   snippet_table [--count N] [--seed S] CORPUS...
//
// CORPUS files are UTF-8 text (manual-page sources, HTML help): lines that
// start with "." and markup between < and > are left out, and so are lines
// that are mostly ASCII. Snippets are runs of N characters of what remains.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/codec.h"
#include "core/document/kanjicode.h"
#include "core/text/utf8.h"

namespace {

using namespace lumora;

std::u32string Prose(const std::vector<std::string>& files) {
  std::u32string prose;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line[0] == '.') continue;
      std::string text;
      bool tag = false;
      for (char c : line) {
        if (c == '<') tag = true;
        else if (c == '>') tag = false;
        else if (!tag) text.push_back(c);
      }
      if (!IsValidUtf8(text)) continue;
      const std::u32string u = ToU32(text);
      std::size_t wide = 0;
      for (char32_t c : u) wide += c >= 0x3000;
      if (u.empty() || wide * 2 < u.size()) continue;
      prose += u;
      prose += U'\n';
    }
  }
  return prose;
}

struct Cell {
  int total = 0, auto_ = 0, classic = 0, nkf = 0, utf = 0;
};

bool NkfSays(const std::string& answer, TCodeKind code) {
  if (code == TCodeKind::Sjis) return answer == "Shift_JIS" || answer == "CP932" || answer == "Windows-31J";
  if (code == TCodeKind::Euc) return answer == "EUC-JP" || answer == "CP51932" || answer == "eucJP-ms";
  return answer == "ISO-2022-JP";
}

}  // namespace

int main(int argc, char** argv) {
  int count = 500;
  unsigned seed = 23;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--count" && i + 1 < argc) count = std::atoi(argv[++i]);
    else if (a == "--seed" && i + 1 < argc) seed = static_cast<unsigned>(std::atoi(argv[++i]));
    else files.push_back(a);
  }
  const std::u32string prose = Prose(files);
  if (prose.size() < 1000) {
    std::cerr << "too little prose in the corpus\n";
    return 1;
  }
  const bool haveNkf = std::system("command -v nkf >/dev/null 2>&1") == 0;
  const std::string dir = std::filesystem::temp_directory_path() / ("snippets-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::mt19937 rng(seed);
  const TCodeKind codes[] = {TCodeKind::Sjis, TCodeKind::Euc, TCodeKind::Jis83};
  const int lengths[] = {8, 16, 32, 64, 256};
  std::printf("prose: %zu characters; %d snippets per cell\n\n", prose.size(), count);
  std::printf("| characters | code | default | classic | nkf | default says UTF |\n|---|---|---|---|---|---|\n");
  for (int len : lengths) {
    for (TCodeKind code : codes) {
      Cell cell;
      std::vector<std::string> names;
      std::uniform_int_distribution<std::size_t> at(0, prose.size() - len - 1);
      while (cell.total < count) {
        const std::string text = FromU32(prose.substr(at(rng), len));
        TEncodeReport report;
        const std::string bytes = EncodeText(text, code, {}, TRawBytes::Report, &report);
        // A snippet of ASCII alone is in no legacy code.
        if (!report.ok() || CodePointCount(text) == text.size()) continue;
        ++cell.total;
        const TCodeKind want = code;
        auto right = [&](TCodeKind got) { return got == want || (want == TCodeKind::Jis83 && got == TCodeKind::Jis78); };
        const TDetection d = DetectBytes(bytes, bytes.size(), TDetectMode::Utf8First);
        cell.auto_ += right(d.code);
        if (d.code == TCodeKind::Utf) {
          ++cell.utf;
          std::cerr << "taken for UTF-8 (" << CodeNameOf(code) << "): " << text << "\n";
        }
        cell.classic += right(DetectBytes(bytes, bytes.size(), TDetectMode::Classic).code);
        if (haveNkf) {
          const std::string name = dir + "/" + std::to_string(cell.total) + ".txt";
          std::ofstream(name, std::ios::binary) << bytes;
          names.push_back(name);
        }
      }
      if (haveNkf) {
        // One nkf for the whole cell: "NAME: ANSWER" per file.
        std::string cmd = "cd " + dir + " && nkf --guess *.txt";
        FILE* p = ::popen(cmd.c_str(), "r");
        char buf[512];
        while (p && std::fgets(buf, sizeof buf, p)) {
          std::string line(buf);
          while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
          const std::size_t colon = line.find(": ");
          std::string answer = colon == std::string::npos ? line : line.substr(colon + 2);
          const std::size_t paren = answer.find(" (");
          if (paren != std::string::npos) answer.resize(paren);
          cell.nkf += NkfSays(answer, code);
        }
        if (p) ::pclose(p);
        for (const auto& n : names) std::filesystem::remove(n);
      }
      // Counts, not rounded shares: one miss in 2000 must show.
      auto cellText = [&](int n) { return std::to_string(n) + "/" + std::to_string(cell.total); };
      std::printf("| %d | %s | %s | %s | %s | %d |\n", len, CodeNameOf(code), cellText(cell.auto_).c_str(),
                  cellText(cell.classic).c_str(), haveNkf ? cellText(cell.nkf).c_str() : "—", cell.utf);
    }
  }
  std::filesystem::remove_all(dir);
  return 0;
}
