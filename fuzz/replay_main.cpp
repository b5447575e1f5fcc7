// Without libFuzzer: feeds the fuzz target a fixed series of pseudo-random
// inputs built from the pieces that matter to it (escapes, line ends, lead
// bytes, brackets ...), so every ordinary test run exercises it too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 20000;
  std::mt19937 rng(20490512);
  const std::vector<std::string> pieces = FuzzReplayPieces();
  for (int r = 0; r < rounds; ++r) {
    std::string b;
    const int n = static_cast<int>(rng() % 48);
    for (int k = 0; k < n; ++k) {
      switch (rng() % 4) {
        case 0: b += pieces[rng() % pieces.size()]; break;
        case 1: b.push_back(static_cast<char>(0x21 + rng() % 0x5E)); break;
        default: b.push_back(static_cast<char>(rng() % 256)); break;
      }
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
  }
  std::printf("%d inputs ran clean\n", rounds);
  return 0;
}
