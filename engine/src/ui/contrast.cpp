#include "engine/ui/contrast.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Linear(float channel) {
  float c = std::clamp(channel, 0.f, 1.f);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float Contrast::Luminance(Color c) {
  return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float Contrast::Ratio(Color a, Color b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color Contrast::ReadableOn(Color background, Color dark, Color light) {
  return Ratio(background, dark) >= Ratio(background, light) ? dark : light;
}

}  // namespace engine
