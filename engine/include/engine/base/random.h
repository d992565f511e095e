// The shared random generator: integer ranges exclude their upper end, float ranges include both ends.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  /// Seeds the shared generator.
  static void InitState(uint64_t seed);
  /// Seeds the shared generator from the clock; returns the seed used.
  static uint64_t InitFromClock();
  /// A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// A uniform float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// A uniform float in [0, 1], both ends included.
  static float Value();
  /// The raw 64-bit output of the generator.
  static uint64_t NextU64();
};

}  // namespace engine
