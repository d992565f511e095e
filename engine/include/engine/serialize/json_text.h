// Reading JSON text from outside the program (content files, settings, stored values) within limits: a
// document too large or nested too deeply is refused before anything walks it, so that no hostile text can
// exhaust the memory or the stack of the readers that recurse over documents.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct JsonLimits {
  /// The most bytes a text may have.
  std::size_t maxBytes = 1 << 20;
  /// The most levels arrays and objects may nest (a lone object or array is one level).
  std::size_t maxDepth = 64;
};

/// What a refused text did wrong, and where.
struct JsonTextError {
  /// "line 3, column 7: ..." or "the text has 5000000 bytes, more than 4194304".
  std::string message;
  /// The byte at which reading stopped (0 for a text refused by its size).
  std::size_t byte = 0;
};

/// Parses text within the limits; on refusal returns nothing and says why in error. Numbers beyond the range
/// of a double (1e400) and every other fault of the text are refusals too, never exceptions.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, const JsonLimits& limits,
                                            JsonTextError* error = nullptr);

/// "line L, column C" of a byte of the text (both counted from 1).
std::string TextPosition(std::string_view text, std::size_t byte);

}  // namespace engine
