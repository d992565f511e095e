// Fuzz target: the rich-text parser and the line layout behind every label. The first byte chooses the base
// size, whether markup is read and the wrap width; the rest is the label's text.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/src/text/rich_text.h"
#include "engine/src/text/text_layout.h"
#include "engine/src/text/utf8.h"
#include "tests/engine/fixed_font.h"
#include "tests/fuzz/fuzz_check.h"

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t mode = data[0];
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  float baseSize = static_cast<float>(mode & 0x3F) * 4.f;
  bool rich = (mode & 0x40) != 0;
  float wrap = (mode & 0x80) != 0 ? 200.f : 0.f;

  std::string refusal;
  std::vector<TextSpan> spans = RichText::Parse(text, baseSize, rich, &refusal);
  size_t bytes = 0;
  for (const TextSpan& span : spans) {
    FUZZ_CHECK(span.text.find('\n') == std::string::npos, "a span holds a line break");
    FUZZ_CHECK(std::isfinite(span.size), "a span's size is not finite");
    if (rich && baseSize >= RichText::kMinSize && baseSize <= RichText::kMaxSize) {
      FUZZ_CHECK(span.size >= RichText::kMinSize && span.size <= RichText::kMaxSize,
                 "a size beyond the limits");
    }
    bytes += span.text.size();
  }
  FUZZ_CHECK(bytes <= text.size(), "the spans hold more text than was given");
  FUZZ_CHECK(bytes <= RichText::kMaxBytes, "the spans hold more than the length limit");
  if (text.size() > RichText::kMaxBytes) FUZZ_CHECK(!refusal.empty(), "a text over the length limit passed");

  FixedFont font;
  TextBlock block = TextLayout::Layout(spans, font, 1.f, wrap, 300.f, 300.f, TextAnchor::MiddleCenter);
  for (const TextLine& line : block.lines) {
    for (const TextRun& run : line.runs) {
      FUZZ_CHECK(run.pixelSize >= 1 && run.pixelSize <= TextLayout::kMaxPixelSize, "a run's pixel size");
      FUZZ_CHECK(std::isfinite(run.x) && std::isfinite(run.y), "a run's position is not finite");
    }
  }
  return 0;
}
