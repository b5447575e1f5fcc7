// C/C++ の色分けの見本
#include <stdio.h>
#include "sample.h"
// The argument is expanded twice, so it must have no side effects: SQUARE(i++) would change i
// twice.
#define SQUARE(x) ((x) * (x))
#define LONG_MACRO(a, b) \
    ((a) + (b))

/* 複数行の
   注釈です */
namespace sample {

static const char* kGreeting = "こんにちは、\"世界\"\n";
static const char kTab = '\t';

class Counter {
 public:
  explicit Counter(int start = 0) : count_(start) {}
  int Next() { return ++count_; }

 private:
  int count_;  // 行末までの注釈
};

double Area(double r) { return 3.14159e0 * SQUARE(r); }

}  // namespace sample

int main() {
  sample::Counter c(0x10);
  unsigned long big = 1'000'000UL;
  const char* raw = R"(生の文字列 "そのまま")";
  // Next() raises the count from 16 to 17 before returning it, so %lu prints 1000017.
  printf("%s%c%lu %s\n", sample::kGreeting, sample::kTab, big + c.Next(), raw);
  return 0;
}
