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

// Makes the pages of [data, data + bytes), fresh memory not yet written,
// present on every core at once, rather than one fault at a time as the first
// writes reach them. Only worth it for many megabytes; does nothing where the
// system cannot. The bytes stay as they are; they hold no objects yet.
void PopulateInParallel(void* data, std::size_t bytes);

}  // namespace lumora
