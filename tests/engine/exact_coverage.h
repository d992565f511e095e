// The exact coverage of a built-in shape on the pixel grid, found apart from the renderer's closed form: the
// shape's height at each of many columns of a pixel, summed. Pictures and masks are checked against it.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/render/render.h"

namespace engine::testing {

// Half the height of the shape (width w, height h, centred on the origin) at x; 0 outside it.
inline double HalfHeight(Sprite::Shape shape, double w, double h, double x) {
  const double ax = std::fabs(x), hx = w / 2, hy = h / 2;
  if (ax >= hx) return 0;
  if (shape == Sprite::Shape::RoundedSquare) {
    // Corners rounded by a fifth of the shorter side.
    const double r = 0.2 * std::min(w, h), straight = hx - r;
    if (ax <= straight) return hy;
    const double dx = ax - straight;
    return hy - r + std::sqrt(std::max(r * r - dx * dx, 0.0));
  }
  return hy * std::sqrt(std::max(1 - (x / hx) * (x / hx), 0.0));
}

// The share of the pixel [x0, x0 + 1] x [y0, y0 + 1] inside the shape of size (w, h) centred on (cx, cy).
inline double ExactCoverage(Sprite::Shape shape, double cx, double cy, double w, double h, double x0,
                            double y0) {
  constexpr int kColumns = 1024;
  double sum = 0;
  for (int k = 0; k < kColumns; ++k) {
    const double x = x0 + (k + 0.5) / kColumns;
    const double half = HalfHeight(shape, w, h, x - cx);
    if (half <= 0) continue;
    sum += std::max(0.0, std::min(y0 + 1, cy + half) - std::max(y0, cy - half));
  }
  return sum / kColumns;
}

}  // namespace engine::testing
