// UTF-8 helpers for text editing and line breaking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
 public:
  /// The length in bytes of the code point starting at s[i] (1 for a stray byte), never past the end.
  static size_t SequenceLength(std::string_view s, size_t i);
  /// Decodes the code point at s[i]; malformed bytes decode as U+FFFD.
  static uint32_t Decode(std::string_view s, size_t i);
  /// Removes the last code point; nothing when empty.
  static void PopBack(std::string& s);
  static size_t CountCodePoints(std::string_view s);
  /// The first n code points.
  static std::string_view Prefix(std::string_view s, size_t n);
  /// Scripts written without spaces between words (CJK, kana, hangul): a line may break before any of them.
  static bool BreaksAnywhere(uint32_t cp);
};

}  // namespace engine
