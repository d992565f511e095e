// Hexadecimal text of raw bytes, for ids, tickets and digests.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace server {

/// Two digits per byte, most significant first.
inline std::string ToHex(std::span<const std::uint8_t> bytes, bool upperCase = false) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) {
    hex.push_back(digits[byte >> 4]);
    hex.push_back(digits[byte & 0xf]);
  }
  return hex;
}

}  // namespace server
