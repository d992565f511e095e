// Sha256: the SHA-256 digest (FIPS 180-4), used to keep credentials out of storage in the clear.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace server {

class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  Sha256();

  /// Feeds more message bytes; may be called any number of times before Finish.
  void Update(std::span<const std::uint8_t> bytes);
  void Update(std::string_view text);
  /// Pads the message and returns its digest; the object then starts a new message.
  Digest Finish();

  /// The digest of one whole message.
  static Digest Of(std::string_view text);
  /// Lower-case hexadecimal form of a digest (64 characters).
  static std::string Hex(const Digest& digest);

 private:
  void Reset();
  void Compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> buffer_;
  std::size_t buffered_ = 0;
  std::uint64_t totalBytes_ = 0;
};

}  // namespace server
