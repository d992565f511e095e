// Line layout of rich text in pixels: spans become runs on lines, wrapped to a width and aligned in a box; a
// text can be fitted to its box by shrinking it and by cutting it with an ellipsis.
#pragma once

#include <string>
#include <string_view>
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

/// What a label asks of the layout: its text, size and the ways it may fit its box.
struct TextStyle {
  std::string_view text;
  int fontSize = 40;
  bool richText = true;
  bool wrap = true;
  /// Shrink in whole steps until the lines fit the box, while the smallest run stays at minFontSize or above.
  bool bestFit = false;
  int minFontSize = 1;
  /// Drop the lines below the box and end the last one shown with "…", cut to the box's width.
  bool ellipsis = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

/// A laid-out label and how it lies in its box.
struct FittedText {
  TextBlock block;
  /// The base size drawn at, in units (the authored size unless best fit shrank it).
  int fontSize = 0;
  /// The smallest run's size in units (size tags make runs smaller than the base).
  float smallestSize = 0;
  /// The lines reach beyond the box.
  bool overflows = false;
  /// Lines or characters were dropped and "…" ends the last line.
  bool ellipsized = false;
  /// A word wider than the box was broken between its letters.
  bool brokeWord = false;
  /// What the markup parser refused of the text (past its length or nesting limit); empty when nothing.
  std::string refusal;
};

class TextLayout {
 public:
  /// The largest pixel size a run is rasterised at.
  static constexpr int kMaxPixelSize = 512;
  /// What ends a line that was cut.
  static constexpr std::string_view kEllipsis = "\u2026";

  /// Lays out spans whose sizes are in units of unitToPixel pixels, wrapped at wrapWidth pixels (none when 0
  /// or less) and aligned in a box of boxWidth x boxHeight pixels.
  static TextBlock Layout(const std::vector<TextSpan>& spans, FontMetrics& font, float unitToPixel,
                          float wrapWidth, float boxWidth, float boxHeight, TextAnchor alignment);
  /// Lays out a label in a box of boxWidth x boxHeight pixels, wrapped at the box's width when it wraps,
  /// shrunk and cut as its style asks. An empty text gives no lines.
  static FittedText Fit(const TextStyle& style, FontMetrics& font, float unitToPixel, float boxWidth,
                        float boxHeight);
  /// The pixel size of a size in units, clamped to 1 .. kMaxPixelSize.
  static int PixelSize(float size, float unitToPixel);
  /// Horizontal (0 left, 0.5 centre, 1 right) and vertical (0 top, 0.5 middle, 1 bottom) shares of an anchor.
  static float HorizontalShare(TextAnchor a);
  static float VerticalShare(TextAnchor a);
};

}  // namespace engine
