#include "ui/number_text.h"

#include <cmath>
#include <cstdio>

std::string NumberText::Fixed1(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return buffer;
}

std::string NumberText::Grouped(int64_t value) {
  // The magnitude in unsigned arithmetic: the most negative value has no positive counterpart.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}
