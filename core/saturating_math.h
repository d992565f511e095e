// SaturatingMath: 32-bit game arithmetic that cannot overflow. Sums and products are taken in 64 bits and
// clamped to the int range; floats become ints by truncation toward zero, clamped, with NaN giving 0. The
// figures of a long run (block lives, damage totals, experience) grow without bound, and a wrapped sign
// would turn a strong block into a dead one.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

class SaturatingMath {
 public:
  SaturatingMath() = delete;

  static constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  static constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

  /// The value clamped to the int range.
  static constexpr int32_t Clamp(int64_t v) {
    return v < kMin ? kMin : v > kMax ? kMax : static_cast<int32_t>(v);
  }
  static constexpr int32_t Add(int32_t a, int32_t b) { return Clamp(int64_t{a} + int64_t{b}); }
  static constexpr int32_t Sub(int32_t a, int32_t b) { return Clamp(int64_t{a} - int64_t{b}); }
  static constexpr int32_t Mul(int32_t a, int32_t b) { return Clamp(int64_t{a} * int64_t{b}); }
  /// Integer division truncating toward zero; a divisor of 0 gives 0 (the quotient counts as nothing), and
  /// the one overflowing quotient, min / -1, gives max.
  static constexpr int32_t Div(int32_t a, int32_t b) { return b == 0 ? 0 : Clamp(int64_t{a} / int64_t{b}); }
  /// Truncation toward zero, as a C cast would do inside the range; beyond it the nearest end, NaN 0.
  static int32_t FromFloat(float f) {
    if (std::isnan(f)) return 0;
    // 2^31 is exact in float; every float below it truncates into the range.
    if (f >= 2147483648.f) return kMax;
    if (f <= -2147483648.f) return kMin;
    return static_cast<int32_t>(f);
  }
};
