// Pictures of frames: the scene rendered without a window, PNG files, and screenshots of given frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace engine {

/// RGBA pixels, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool Empty() const { return width <= 0 || height <= 0; }
  /// The pixel in column x, row y counted from the top; transparent black outside.
  Color32 At(int x, int y) const;
  /// The pixel at a screen point (pixels, origin bottom left, as pointer positions and cameras use).
  Color32 AtScreen(Vec2 screenPoint) const;
  /// Every pixel has the same colour (a blank frame).
  bool IsUniform() const;
};

class Screenshot {
 public:
  /// Renders the running engine's scene as the window would show it, at the screen size, with the software
  /// renderer: no window or display needed. Empty when it cannot (one error line).
  static Picture Render();
  /// Writes a PNG; false after one error line.
  static bool SavePng(const Picture& picture, const std::string& path);
  /// Reads a PNG; false after one error line.
  static bool LoadPng(const std::string& path, Picture& out);
  /// Writes the frame with the given frame counter (or the first one drawn after it) to a PNG: the window's
  /// picture when there is a window, else an offscreen render at the end of that frame.
  static void Request(const std::string& path, uint64_t frame);
  /// Requests not yet written.
  static size_t Pending();
};

}  // namespace engine
