// The number formats of the screens: one fixed decimal, and whole numbers grouped by thousands.
#include "ui/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Rounding is to the nearest tenth: 99.96 carries over to 100.0. -3.25 is exact in binary and a
// true tie, which goes to the even digit, -3.2. Large values get no separators here.
TEST(NumberText, FixedPointWithOneDecimal) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {Case{0, "0.0"}, Case{50, "50.0"}, Case{0.256f * 100.f, "25.6"}, Case{100, "100.0"},
                        Case{99.96, "100.0"}, Case{-3.25, "-3.2"}, Case{1e6, "1000000.0"}}) {
    EXPECT_EQ(NumberText::Fixed1(c.value), c.text) << c.value;
  }
}

// The sign does not count as a digit, so -999 has no comma. The smallest int64_t has no positive
// counterpart in its type, so negating it before formatting would overflow.
TEST(NumberText, WholeNumbersGroupedByThousands) {
  struct Case {
    int64_t value;
    const char* text;
  };
  for (const Case& c :
       {Case{0, "0"}, Case{7, "7"}, Case{255, "255"}, Case{999, "999"}, Case{1000, "1,000"},
        Case{1234, "1,234"}, Case{-1234, "-1,234"}, Case{-999, "-999"}, Case{1234567, "1,234,567"},
        Case{std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"}}) {
    EXPECT_EQ(NumberText::Grouped(c.value), c.text) << c.value;
  }
}

}  // namespace
