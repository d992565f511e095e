/*
 * Validates text by bytes or by code points. IsName decodes through DecodeUtf8 and then rejects
 * controls, while IsAsciiToken needs no decoding. Both length limits count bytes and refuse empty
 * text.
 */
#include "server/text_rules.h"

#include <algorithm>
#include <cstdint>

namespace server::text {

std::optional<std::u32string> DecodeUtf8(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto lead = static_cast<std::uint8_t>(bytes[i]);
    std::size_t length;
    char32_t codePoint;
    // The smallest value that needs this sequence length; anything below it is an overlong form.
    char32_t minimum;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
      // A continuation byte in lead position (0x80..0xBF), or 0xF8 and above.
      return std::nullopt;
    }
    // Keeps the loop below from reading past the end of a cut-off sequence.
    if (bytes.size() - i < length) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      auto next = static_cast<std::uint8_t>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits: E4 BD A0 gives 0x4, then 0x13D, then 0x4F60.
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // C0 80 decodes to 0, below its minimum of 0x80, so NUL cannot slip in as two bytes.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return std::nullopt;
    }
    out.push_back(codePoint);
    i += length;
  }
  return out;
}

bool IsControl(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

bool IsAsciiToken(std::string_view text, std::size_t maxLength) {
  if (text.empty() || text.size() > maxLength) return false;
  // Bytes from 0x80 up fail whether char is signed (negative) or unsigned (above 0x7E).
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x21 && c <= 0x7E; });
}

bool IsName(std::string_view text, std::size_t maxBytes) {
  if (text.empty() || text.size() > maxBytes) return false;
  std::optional<std::u32string> codePoints = DecodeUtf8(text);
  return codePoints && std::none_of(codePoints->begin(), codePoints->end(), IsControl);
}

}  // namespace server::text
