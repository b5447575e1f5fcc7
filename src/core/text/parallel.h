// Splitting one piece of work over the cores this process may use.
#pragma once

#include <cstddef>
#include <functional>

namespace lumora {

// The cores this process may run on (its affinity mask, which a container or
// taskset narrows), at least one.
unsigned UsableCores();

// Runs work(slice, begin, end) over [0, count) cut into at most UsableCores()
// contiguous slices of at least minPerSlice items, slice 0 on the calling
// thread, and returns the number of slices (0 when count is 0). Slices are in
// order: slice k covers items before those of slice k + 1.
std::size_t ParallelSlices(std::size_t count, std::size_t minPerSlice,
                           const std::function<void(std::size_t slice, std::size_t begin, std::size_t end)>& work);

}  // namespace lumora
