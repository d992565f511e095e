// SecureRandom: unpredictable bytes from the kernel for player ids and session tickets.
#pragma once

#include <cstdint>
#include <span>

namespace server {

class SecureRandom {
 public:
  /// Fills every byte from getrandom(), or /dev/urandom where that call is missing; false if neither works.
  static bool Fill(std::span<std::uint8_t> bytes);
};

}  // namespace server
