#include "core/text/parallel.h"

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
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

void PopulateInParallel(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  // Whole pages inside the range only: a page shared with other data is
  // already present or left to fault as usual.
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
  const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
  if (last <= first) return;
  const std::size_t pages = static_cast<std::size_t>((last - first) / page);
  ParallelSlices(pages, 1024, [&](std::size_t, std::size_t begin, std::size_t end) {
    // An older kernel refuses the advice: the pages then fault as they are written.
    ::madvise(reinterpret_cast<void*>(first + begin * page), (end - begin) * page, MADV_POPULATE_WRITE);
  });
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace lumora
