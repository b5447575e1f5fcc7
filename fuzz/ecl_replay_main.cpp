// Without libFuzzer: feeds the colour-scheme fuzz target a fixed series of
// damaged inputs: real fountain streams and scheme files with bytes flipped,
// cut, repeated and spliced with the format's own tokens, so every ordinary
// test run exercises the readers on input close to what they accept.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/settings/colourscheme.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  using namespace lumora;
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 2000;
  std::mt19937 rng(20240607);
  std::vector<std::string> seeds;
  for (TFountainKind kind : kFountainKinds) seeds.push_back(FountainStream(InitialFountain(kind), "X"));
  const std::string scheme = SchemeFileText("", BuiltInScheme());
  const std::string tokens[] = {"\x00", "\x01", "\x0e\x01", "\x0c\xff\xff\xff\x7f", "\x0b\x06" "fsBold", "\x07\x05" "clRed",
                                "\x04\xff\xff\xff\xff", "\n[Standard]\n", "\nHTML_c=9\n", "=", "\r\n", "zz", "-1"};
  for (int r = 0; r < rounds; ++r) {
    std::string b;
    if (r % 10 == 0) {
      // A slice of a scheme file around a data line.
      const std::size_t at = rng() % scheme.size();
      b = scheme.substr(at, 200 + rng() % 2000);
    } else {
      b = seeds[rng() % seeds.size()];
    }
    for (int k = static_cast<int>(rng() % 6); k > 0; --k) {
      const std::size_t at = b.empty() ? 0 : rng() % b.size();
      switch (rng() % 4) {
        case 0: if (!b.empty()) b[at] = static_cast<char>(rng() % 256); break;
        case 1: b.resize(at); break;
        case 2: b.insert(at, tokens[rng() % (sizeof tokens / sizeof tokens[0])]); break;
        default: b.insert(at, b.substr(at, rng() % 16)); break;
      }
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
  }
  std::printf("%d inputs ran clean\n", rounds);
  return 0;
}
