#include "ui/number_text.h"

#include <cmath>
#include <cstdio>

namespace {
// NaN and the infinities as the invariant format spells them; nothing when the value is finite.
const char* NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return nullptr;
}
}  // namespace

std::string NumberText::Fixed1(double value) {
  if (const char* spelt = NonFinite(value)) return spelt;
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

std::string NumberText::General(float value) {
  if (const char* spelt = NonFinite(value)) return spelt;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
  return buffer;
}
