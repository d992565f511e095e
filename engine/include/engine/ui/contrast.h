// How well text reads on a background: relative luminance and contrast ratio as the common accessibility
// guidelines define them, and the choice between a dark and a light text colour.
#pragma once

#include "engine/base/math.h"

namespace engine {

class Contrast {
 public:
  /// Relative luminance of the colour's red, green and blue (sRGB, 0 black to 1 white); alpha is ignored.
  static float Luminance(Color c);
  /// The contrast ratio of two colours, 1 (none) to 21 (black on white).
  static float Ratio(Color a, Color b);
  /// Of the two text colours, the one that contrasts more with the background: dark on light, light on dark.
  static Color ReadableOn(Color background, Color dark, Color light);
};

}  // namespace engine
