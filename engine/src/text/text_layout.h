// Line layout of rich text in pixels: spans become runs on lines, wrapped to a width and aligned in a box.
#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/render.h"
#include "font_metrics.h"
#include "rich_text.h"

namespace engine {

struct TextRun {
  std::string text;
  int pixelSize = 0;
  Color color;
  float x = 0;  // left edge, from the box's left
  float y = 0;  // top edge of the rendered run, downwards from the box's top
  float width = 0;
  float height = 0;
};

struct TextLine {
  std::vector<TextRun> runs;
  float width = 0;
  float height = 0;
  float ascent = 0;
  float top = 0;  // downwards from the box's top
  float left = 0;
};

struct TextBlock {
  std::vector<TextLine> lines;
  float width = 0;   // the widest line
  float height = 0;  // all lines
  /// Where a caret after the last character goes: its left edge, top and height.
  float caretX = 0, caretTop = 0, caretHeight = 0;
};

class TextLayout {
 public:
  /// The largest pixel size a run is rasterised at.
  static constexpr int kMaxPixelSize = 512;

  /// Lays out spans whose sizes are in units of unitToPixel pixels, wrapped at wrapWidth pixels (none when 0
  /// or less) and aligned in a box of boxWidth x boxHeight pixels.
  static TextBlock Layout(const std::vector<TextSpan>& spans, FontMetrics& font, float unitToPixel,
                          float wrapWidth, float boxWidth, float boxHeight, TextAnchor alignment);
  /// The pixel size of a size in units, clamped to 1 .. kMaxPixelSize.
  static int PixelSize(float size, float unitToPixel);
  /// Horizontal (0 left, 0.5 centre, 1 right) and vertical (0 top, 0.5 middle, 1 bottom) shares of an anchor.
  static float HorizontalShare(TextAnchor a);
  static float VerticalShare(TextAnchor a);
};

}  // namespace engine
