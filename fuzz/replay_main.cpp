// Without libFuzzer: feeds the fuzz target a fixed series of pseudo-random
// inputs built from the pieces that matter (escapes, line ends, lead bytes),
// so every ordinary test run exercises it too.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 20000;
  std::mt19937 rng(20490512);
  const std::string pieces[] = {"\x1b$B", "\x1b(B", "\x1b(J", "\x1b$@", "\x1b$", "\x1b", "\r\n", "\n", "\r",
                                "\x8e", "\x8f", "\xEF\xBB\xBF", std::string("\0", 1), "\xff\xfe", "\xd8\x3d",
                                "\xf4\x8f\xb4\x80", "\xe3\x81\x82", "\xf0\x9f\x98\x80", "\xb6\xde"};
  for (int r = 0; r < rounds; ++r) {
    std::string b;
    const int n = static_cast<int>(rng() % 48);
    for (int k = 0; k < n; ++k) {
      switch (rng() % 4) {
        case 0: b += pieces[rng() % (sizeof pieces / sizeof pieces[0])]; break;
        case 1: b.push_back(static_cast<char>(0x21 + rng() % 0x5E)); break;
        default: b.push_back(static_cast<char>(rng() % 256)); break;
      }
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
  }
  std::printf("%d inputs ran clean\n", rounds);
  return 0;
}
