#include "core/text/parallel.h"

#include <sched.h>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace lumora {

unsigned UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

std::size_t ParallelSlices(std::size_t count, std::size_t minPerSlice,
                           const std::function<void(std::size_t, std::size_t, std::size_t)>& work) {
  if (count == 0) return 0;
  const std::size_t most = std::max<std::size_t>(1, count / std::max<std::size_t>(1, minPerSlice));
  const std::size_t slices = std::min<std::size_t>(UsableCores(), most);
  const auto bound = [&](std::size_t k) { return count * k / slices; };
  // A failure on any slice (memory, most likely) reaches the caller once every
  // thread has ended, as the first one raised.
  std::vector<std::exception_ptr> failures(slices);
  const auto run = [&](std::size_t k) {
    try {
      work(k, bound(k), bound(k + 1));
    } catch (...) {
      failures[k] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(slices - 1);
  std::vector<std::size_t> here{0};  // slices no thread could be started for
  for (std::size_t k = 1; k < slices; ++k) {
    try {
      threads.emplace_back(run, k);
    } catch (...) {
      here.push_back(k);
    }
  }
  for (const std::size_t k : here) run(k);
  for (auto& t : threads) t.join();
  for (const auto& f : failures)
    if (f) std::rethrow_exception(f);
  return slices;
}

}  // namespace lumora
