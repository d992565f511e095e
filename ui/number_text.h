// NumberText: the number forms the screens show.
#pragma once

#include <string>

class NumberText {
 public:
  NumberText() = delete;

  /// The general form of a float: up to seven significant digits, no trailing zeros, no decimal point for a
  /// whole value (12.7, 20, 0.125, 1E+07); NaN and the infinities spelt out.
  static std::string General(float value);
};
