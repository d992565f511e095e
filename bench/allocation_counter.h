// AllocationCounter: counts the heap allocations of this program (the benchmarks replace the global
// operator new to count them); a frame that claims to be allocation-free is checked with it.
#pragma once

#include <cstdint>

class AllocationCounter {
 public:
  /// Allocations made through operator new since the program started.
  static uint64_t Count();
};
