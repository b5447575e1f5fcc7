// Splitting one large piece of work over the cores: the work of a loaded
// document (decoding, the line index, the layout) is independent part by part.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace lumora {

// The cores this process may run on (its affinity mask, which a container or
// taskset narrows), at least one.
unsigned UsableCores();

// Runs work(k) for every k in [0, parts) on at most threads threads (this one
// among them) and returns when all are done. The first exception a part throws
// is thrown again here once every thread has ended.
template <class Work>
void ForEachPart(std::size_t parts, unsigned threads, Work&& work) {
  const std::size_t n = std::min<std::size_t>(parts, std::max(1u, threads));
  if (n <= 1) {
    for (std::size_t k = 0; k < parts; ++k) work(k);
    return;
  }
  std::vector<std::exception_ptr> failures(n);
  auto run = [&](std::size_t t) {
    try {
      for (std::size_t k = t; k < parts; k += n) work(k);
    } catch (...) {
      failures[t] = std::current_exception();
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(n - 1);
  std::size_t started = 1;
  try {
    for (; started < n; ++started) pool.emplace_back(run, started);
  } catch (const std::system_error&) {
    // No thread to be had (the system is short of them or of memory): this
    // one does the shares of those that did not start.
  }
  run(0);
  for (std::size_t t = started; t < n; ++t) run(t);
  for (std::thread& th : pool) th.join();
  for (const std::exception_ptr& f : failures)
    if (f) std::rethrow_exception(f);
}

}  // namespace lumora
