// The coverage of a built-in shape (circle, rounded square) on the pixel grid, for drawing small shapes as
// cached textures: one quad each instead of a feathered fan, its edge the exact share of each pixel inside
// the outline. The shape's size and its offset from the pixel grid are rounded to a sixteenth of a pixel,
// so a cache holds few masks however the shapes move.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/render/render.h"

namespace engine {

struct ShapeMaskKey {
  /// The steps of a pixel that sizes and offsets are counted in.
  static constexpr int32_t kSteps = 16;
  Sprite::Shape shape = Sprite::Shape::Circle;
  // In steps: the shape's width and height, and its lower left corner within the mask.
  int32_t width = 0, height = 0;
  int32_t offsetX = 0, offsetY = 0;
  bool operator==(const ShapeMaskKey&) const = default;
  /// The shape's size and its lower left corner within the mask, in pixels.
  Vec2 Size() const { return Vec2{static_cast<float>(width), static_cast<float>(height)} / float{kSteps}; }
  Vec2 Offset() const {
    return Vec2{static_cast<float>(offsetX), static_cast<float>(offsetY)} / float{kSteps};
  }
};

struct ShapeMaskKeyHash {
  size_t operator()(const ShapeMaskKey& k) const {
    uint64_t h = static_cast<uint64_t>(k.shape);
    for (int32_t v : {k.width, k.height, k.offsetX, k.offsetY}) h = h * 1000003u ^ static_cast<uint32_t>(v);
    return std::hash<uint64_t>{}(h);
  }
};

/// Where a shape drawn through a mask goes: the mask's key and its whole-pixel placement on screen.
struct ShapeMaskPlacement {
  ShapeMaskKey key;
  int x = 0, y = 0;  // the mask's lower left pixel corner, screen pixels (origin bottom left)
  int width = 0, height = 0;
};

class ShapeMask {
 public:
  /// Masks serve shapes up to this size in pixels; larger ones are drawn as geometry.
  static constexpr float kMaxSize = 128.f;

  /// The placement of a shape filling the screen rectangle (min corner, size in pixels), or nothing when the
  /// shape is not one a mask serves (an image, too small, too large, not finite).
  static std::optional<ShapeMaskPlacement> Place(Sprite::Shape shape, Vec2 min, Vec2 size);
  /// The mask's width and height in pixels.
  static void Extent(const ShapeMaskKey& key, int& width, int& height);
  /// The coverage of each pixel (0 to 255), rows from the top: the share of the pixel's square inside the
  /// shape's outline, computed exactly.
  static std::vector<uint8_t> Rasterise(const ShapeMaskKey& key);
};

}  // namespace engine
