// Names of the cases of parameterised tests: readable, the same in every run (never an address or a byte
// dump), and made only of letters, digits and underscores, as test names must be.
#pragma once

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace test_names {

/// An integer: "12", "Minus5", "IntMax", "IntMin".
inline std::string Int(int64_t v) {
  if (v == INT_MAX) return "IntMax";
  if (v == INT_MIN) return "IntMin";
  return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v);
}

/// A number with up to three decimals, the point as "_": "2_5", "Minus0_125", "10".
inline std::string Number(double v) {
  const long long thousandths = std::llround(v * 1000.0);
  const unsigned long long magnitude = thousandths < 0 ? -static_cast<unsigned long long>(thousandths)
                                                       : static_cast<unsigned long long>(thousandths);
  std::string out = (thousandths < 0 ? "Minus" : "") + std::to_string(magnitude / 1000);
  std::string decimals = std::to_string(1000 + magnitude % 1000).substr(1);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  if (!decimals.empty()) out += "_" + decimals;
  return out;
}

/// A phrase in words: the ASCII letters and digits kept, each word capitalised ("another skill's record"
/// gives "AnotherSkillsRecord"); apostrophes are dropped, everything else separates words.
inline std::string Words(std::string_view phrase) {
  std::string out;
  bool wordStart = true;
  for (char c : phrase) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\'') continue;
    if (u < 128 && std::isalnum(u)) {
      out += wordStart ? static_cast<char>(std::toupper(u)) : c;
      wordStart = false;
    } else {
      wordStart = true;
    }
  }
  return out;
}

/// The generator for a case that carries its name in a `name` member.
struct ByName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace test_names
