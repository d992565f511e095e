// Rich-text markup of labels: "<br>", "<size=N>", "<size=+N>", "<size=-N>" ... "</size>",
// "<color=#RRGGBB>" (or #RRGGBBAA) ... "</color>". Anything else that looks like a tag stays as text.
// Texts come from content and from other players, so the parser keeps to fixed limits of length and nesting.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

struct TextSpan {
  std::string text;        // no line breaks inside
  float size = 0;          // in the label's units
  Color color;             // multiplies the label's colour
  bool lineBreak = false;  // a break before this span's text
};

class RichText {
 public:
  /// Splits text into spans of one size and colour; "\n" always breaks a line, the tags only when rich. What
  /// lies past the limits below is refused: refusal (when given) then says what and at which byte.
  static std::vector<TextSpan> Parse(std::string_view text, float baseSize, bool rich,
                                     std::string* refusal = nullptr);
  /// The smallest and largest size a tag may set.
  static constexpr float kMinSize = 1;
  static constexpr float kMaxSize = 1000;
  /// Bytes of a label's text that are laid out; the rest is left out.
  static constexpr size_t kMaxBytes = 16384;
  /// Size and colour tags open at once; a further opening tag stays as text.
  static constexpr size_t kMaxNesting = 16;
  /// The longest tag; a "<" without a ">" this close stays as text.
  static constexpr size_t kMaxTagBytes = 32;
};

}  // namespace engine
