#include "shape_mask.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kEighth = 8.f;

int32_t Eighths(float v) {
  return static_cast<int32_t>(std::lround(v * kEighth));
}

// Distance in pixels from p (relative to the shape's centre) to the outline; negative inside.
float SignedDistance(const ShapeMaskKey& key, float px, float py) {
  const float w = static_cast<float>(key.width8) / kEighth, h = static_cast<float>(key.height8) / kEighth;
  if (key.shape == Sprite::Shape::RoundedSquare) {
    const float r = 0.2f * std::min(w, h);
    const float qx = std::fabs(px) - (w * 0.5f - r), qy = std::fabs(py) - (h * 0.5f - r);
    const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - r;
  }
  const float rx = w * 0.5f, ry = h * 0.5f;
  if (rx == ry) return std::hypot(px, py) - rx;
  // An ellipse: the level of its implicit function over that function's gradient, close to the distance near
  // the outline, where the smooth edge lies.
  const float k = std::hypot(px / rx, py / ry);
  if (k < 1e-6f) return -std::min(rx, ry);
  const float grad = std::hypot(px / (rx * rx), py / (ry * ry)) / k;
  return (k - 1.f) / grad;
}

}  // namespace

std::optional<ShapeMaskPlacement> ShapeMask::Place(Sprite::Shape shape, Vec2 min, Vec2 size) {
  if (shape != Sprite::Shape::Circle && shape != Sprite::Shape::RoundedSquare) return std::nullopt;
  if (!std::isfinite(min.x) || !std::isfinite(min.y) || !(size.x >= 1.f) || !(size.y >= 1.f) ||
      !(size.x <= kMaxSize) || !(size.y <= kMaxSize) || std::fabs(min.x) > 1e6f || std::fabs(min.y) > 1e6f) {
    return std::nullopt;
  }
  ShapeMaskPlacement p;
  p.key.shape = shape;
  p.key.width8 = Eighths(size.x);
  p.key.height8 = Eighths(size.y);
  // The margin below and left of the shape holds half its smooth edge: between half a pixel and one and a
  // half.
  const float x0 = std::floor(min.x - 0.5f), y0 = std::floor(min.y - 0.5f);
  p.key.offsetX8 = Eighths(min.x - x0);
  p.key.offsetY8 = Eighths(min.y - y0);
  p.x = static_cast<int>(x0);
  p.y = static_cast<int>(y0);
  Extent(p.key, p.width, p.height);
  return p;
}

void ShapeMask::Extent(const ShapeMaskKey& key, int& width, int& height) {
  // Up to half a pixel of smooth edge beyond the far side, rounded up to whole pixels.
  width = (key.offsetX8 + key.width8 + 4 + 7) / 8;
  height = (key.offsetY8 + key.height8 + 4 + 7) / 8;
}

std::vector<uint8_t> ShapeMask::Rasterise(const ShapeMaskKey& key) {
  int width = 0, height = 0;
  Extent(key, width, height);
  std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  const float cx = (static_cast<float>(key.offsetX8) + static_cast<float>(key.width8) * 0.5f) / kEighth;
  const float cy = (static_cast<float>(key.offsetY8) + static_cast<float>(key.height8) * 0.5f) / kEighth;
  for (int j = 0; j < height; ++j) {
    const float py = static_cast<float>(j) + 0.5f - cy;
    // Rows are stored from the top; j counts from the bottom.
    uint8_t* row = out.data() + static_cast<size_t>(height - 1 - j) * static_cast<size_t>(width);
    for (int i = 0; i < width; ++i) {
      const float px = static_cast<float>(i) + 0.5f - cx;
      // The smooth edge: full inside, fading to nothing over one pixel centred on the outline.
      const float coverage = std::clamp(0.5f - SignedDistance(key, px, py), 0.f, 1.f);
      row[i] = static_cast<uint8_t>(std::lround(coverage * 255.f));
    }
  }
  return out;
}

}  // namespace engine
