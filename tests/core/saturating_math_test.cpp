// SaturatingMath: results beyond the 32-bit range stop at its ends instead of wrapping.
#include "core/saturating_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks SaturatingMath at and beyond the ends of the 32-bit range, where plain signed arithmetic
// would overflow and be undefined in C++.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(SaturatingMathTest, SumsProductsAndQuotientsStopAtTheEnds) {
  struct Case {
    int32_t got;
    int32_t want;
  };
  // Sub(0, kMin) and Div(kMin, -1) both come to 2147483648, one more than kMax, so they stop at
  // kMax. Division by zero gives 0, and -7 / 2 drops the fraction toward zero to give -3.
  const Case cases[] = {
      {SaturatingMath::Add(kMax, 1), kMax},
      {SaturatingMath::Add(kMin, -1), kMin},
      {SaturatingMath::Add(2, 3), 5},
      {SaturatingMath::Sub(kMin, 1), kMin},
      {SaturatingMath::Sub(0, kMin), kMax},
      {SaturatingMath::Mul(65536, 65536), kMax},
      {SaturatingMath::Mul(-65536, 65536), kMin},
      {SaturatingMath::Mul(-7, 6), -42},
      {SaturatingMath::Div(kMin, -1), kMax},
      {SaturatingMath::Div(7, 0), 0},
      {SaturatingMath::Div(-7, 2), -3},
      {SaturatingMath::Clamp(int64_t{1} << 40), kMax},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(SaturatingMathTest, FloatsTruncateTowardZeroAndSaturateOutsideTheRange) {
  EXPECT_EQ(SaturatingMath::FromFloat(5.9f), 5);
  EXPECT_EQ(SaturatingMath::FromFloat(-5.9f), -5);
  // Floats just below 2^31 are 128 apart, so 2147483648 - 128 is the last one that fits.
  EXPECT_EQ(SaturatingMath::FromFloat(2147483520.f), 2147483520) << "the largest float below 2^31";
  EXPECT_EQ(SaturatingMath::FromFloat(2147483648.f), kMax);
  EXPECT_EQ(SaturatingMath::FromFloat(-2147483648.f), kMin);
  EXPECT_EQ(SaturatingMath::FromFloat(1e30f), kMax);
  EXPECT_EQ(SaturatingMath::FromFloat(-INFINITY), kMin);
  // NaN compares false with both ends, so it needs its own result.
  EXPECT_EQ(SaturatingMath::FromFloat(NAN), 0);
}

}  // namespace
