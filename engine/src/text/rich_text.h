// Rich-text markup of labels: "<br>", "<size=N>", "<size=+N>", "<size=-N>" ... "</size>",
// "<color=#RRGGBB>" (or #RRGGBBAA) ... "</color>". Anything else that looks like a tag stays as text.
#pragma once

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
  /// Splits text into spans of one size and colour; "\n" always breaks a line, the tags only when rich.
  static std::vector<TextSpan> Parse(std::string_view text, float baseSize, bool rich);
  /// The smallest size a tag may set.
  static constexpr float kMinSize = 1;
};

}  // namespace engine
