// NumberText: the number forms the screens show, all in the invariant form: fixed point with one decimal
// ("25.6"), whole numbers with thousands grouping ("1,234") and the general form of a float ("12.7").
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
  /// The general form of a float: up to seven significant digits, no trailing zeros, no decimal point for a
  /// whole value (12.7, 20, 0.125, 1E+07); NaN and the infinities spelt out.
  static std::string General(float value);
};
