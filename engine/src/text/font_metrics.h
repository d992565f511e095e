// What text layout needs from a font: sizes of runs at a pixel size. The platform font implements it; tests
// use a fixed-width stand-in.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  /// False when no font could be opened: text is then skipped.
  virtual bool Available() = 0;
  /// The advance width of the text in pixels at the pixel size.
  virtual float Width(std::string_view text, int pixelSize) = 0;
  /// The height of a rendered run, which is also the distance between baselines.
  virtual float LineHeight(int pixelSize) = 0;
  /// From the top of a rendered run to its baseline.
  virtual float Ascent(int pixelSize) = 0;

  /// The sizes that best fit chose with this font, by label and box, so that a label is not refitted on
  /// every frame. Kept with the font: other metrics give other sizes.
  std::unordered_map<std::string, int>& FitSizes() { return fitSizes_; }

 private:
  std::unordered_map<std::string, int> fitSizes_;
};

/// The running engine's font (the platform's); nullptr when no engine runs.
FontMetrics* DefaultFont();

}  // namespace engine
