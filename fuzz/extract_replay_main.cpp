// Without libFuzzer: feeds a fuzz target the files named on the command line
// and a fixed series of damaged copies of them (bytes changed, cut, pieces
// inserted), so every ordinary test run exercises the readers on bad input.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#if EXTRACT_READER == 2
#include "wordfile.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s ROUNDS FILE...\n", argv[0]);
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  std::vector<std::string> seeds;
  for (int k = 2; k < argc; ++k) {
    std::ifstream in(argv[k], std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    seeds.push_back(ss.str());
  }
#if EXTRACT_READER == 2
  // A piece table that points at the same bytes many times, for the damage
  // to grow from.
  std::string same;
  while (same.size() < 600) same += "\x82\xa0 the same paragraph\r";
  seeds.push_back(lumora::testing_support::WordPieceDocument(same, 400));
#endif
  const std::string pieces[] = {"{", "}", "\\", "\\'8", "\\'82\\'a0", "\\u-1", "\\uc9", "\\bin9999999", "\\*",
                                "\\fonttbl", "\\f1", "<", ">", "&lt;", "&nbsp", std::string("\0\0", 2),
                                "\xff\xff\xff\xff", "\xfe\xff\xff\xff", "\r", "\x13", "\x14", "\x15"};
  std::mt19937 rng(20240613);
  auto run = [](const std::string& b) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
  };
  for (const auto& s : seeds) run(s);
  for (int r = 0; r < rounds; ++r) {
    std::string b = seeds[rng() % seeds.size()];
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits && !b.empty(); ++e) {
      const std::size_t at = rng() % b.size();
      switch (rng() % 4) {
        case 0: b[at] = static_cast<char>(rng() % 256); break;
        case 1: b.resize(at); break;
        case 2: b.insert(at, pieces[rng() % (sizeof pieces / sizeof pieces[0])]); break;
        default:  // a 32-bit field made large
          for (std::size_t k = 0; k < 4 && at + k < b.size(); ++k) b[at + k] = static_cast<char>(0xFF - (rng() % 2));
          break;
      }
    }
    run(b);
  }
  std::printf("%d damaged inputs ran clean\n", rounds);
  return 0;
}
