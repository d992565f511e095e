// NumberText: the two number formats the screens show, fixed point with one decimal ("25.6") and whole
// numbers with thousands grouping ("1,234"), both in the invariant form.
#pragma once

#include <cstdint>
#include <string>

class NumberText {
 public:
  NumberText() = delete;

  /// Fixed point with one decimal: 0.5 gives "0.5", 100 gives "100.0".
  static std::string Fixed1(double value);
  /// A whole number with a comma between thousands and a leading minus: 12, "1,234", "-1,000,000".
  static std::string Grouped(int64_t value);
};
