// Checks on the text that players send: identifiers, keys, names.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace server::text {

/// The code points of strict UTF-8 (no overlong forms, surrogates or values past U+10FFFF), or none.
std::optional<std::u32string> DecodeUtf8(std::string_view bytes);

/// True for C0 controls, DEL and C1 controls.
bool IsControl(char32_t codePoint);

/// 1 to maxLength characters, each printable ASCII other than the space (0x21..0x7E).
bool IsAsciiToken(std::string_view text, std::size_t maxLength);

/// 1 to maxBytes bytes of valid UTF-8 without control characters: a data key, statistic or object name.
bool IsName(std::string_view text, std::size_t maxBytes);

}  // namespace server::text
