// A stand-in font for layout tests: every character is half its size wide, a line is 1.25 sizes tall with
// the baseline at one size, so expected positions can be worked out by hand.
#pragma once

#include <string_view>

#include "engine/src/text/text_layout.h"
#include "engine/src/text/utf8.h"

namespace engine {

class FixedFont : public FontMetrics {
 public:
  bool Available() override { return true; }
  float Width(std::string_view text, int px) override {
    return static_cast<float>(Utf8::CountCodePoints(text)) * static_cast<float>(px) * 0.5f;
  }
  float LineHeight(int px) override { return static_cast<float>(px) * 1.25f; }
  float Ascent(int px) override { return static_cast<float>(px); }
};

}  // namespace engine
