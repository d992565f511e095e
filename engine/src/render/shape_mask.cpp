#include "shape_mask.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int32_t kSteps = ShapeMaskKey::kSteps;

int32_t Steps(float v) {
  return static_cast<int32_t>(std::lround(v * static_cast<float>(kSteps)));
}

// The area of the disc of radius r about the origin within the rectangle [x0, x1] x [y0, y1], in closed
// form: across the rectangle the region's top and bottom are the rectangle's own edges or the circle's, and
// between the points where that changes the area is a sum of integrals of sqrt(r^2 - x^2).
double DiscRectArea(double r, double x0, double y0, double x1, double y1) {
  x0 = std::max(x0, -r);
  x1 = std::min(x1, r);
  if (!(x0 < x1) || !(y0 < y1)) return 0;
  auto half = [r](double x) { return std::sqrt(std::max(r * r - x * x, 0.0)); };
  // The antiderivative of half(x).
  auto integral = [r, &half](double x) {
    return 0.5 * (x * half(x) + r * r * std::asin(std::clamp(x / r, -1.0, 1.0)));
  };
  double cuts[6] = {x0, x1};
  int n = 2;
  for (double y : {y0, y1}) {
    if (std::fabs(y) >= r) continue;
    const double x = half(y);
    for (double c : {-x, x}) {
      if (c > x0 && c < x1) cuts[n++] = c;
    }
  }
  std::sort(cuts, cuts + n);
  double area = 0;
  for (int i = 0; i + 1 < n; ++i) {
    const double a = cuts[i], b = cuts[i + 1];
    if (!(a < b)) continue;
    const double s = half(0.5 * (a + b));
    const bool circleTop = s<y1, circleBottom = -s> y0;
    const double top = circleTop ? s : y1, bottom = circleBottom ? -s : y0;
    if (!(top > bottom)) continue;
    const double arc = integral(b) - integral(a);
    area += (circleTop ? arc : y1 * (b - a)) - (circleBottom ? -arc : y0 * (b - a));
  }
  return area;
}

double Overlap(double a0, double a1, double b0, double b1) {
  return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

// The area of the shape (centred on the origin) within the pixel [x0, x0 + 1] x [y0, y0 + 1].
double ShapeArea(const ShapeMaskKey& key, double x0, double y0) {
  const double w = static_cast<double>(key.width) / kSteps, h = static_cast<double>(key.height) / kSteps;
  const double x1 = x0 + 1, y1 = y0 + 1;
  if (key.shape == Sprite::Shape::RoundedSquare) {
    // The rectangle less, at each corner, the part of the corner's square outside its quarter disc.
    const double r = 0.2 * std::min(w, h);
    const double hx = w * 0.5, hy = h * 0.5;
    double area = Overlap(x0, x1, -hx, hx) * Overlap(y0, y1, -hy, hy);
    for (double sx : {-1.0, 1.0}) {
      for (double sy : {-1.0, 1.0}) {
        // The pixel relative to the corner's disc, mirrored so that the corner's square is [0, r] x [0, r].
        const double cx = sx * (hx - r), cy = sy * (hy - r);
        double px0 = (x0 - cx) * sx, px1 = (x1 - cx) * sx, py0 = (y0 - cy) * sy, py1 = (y1 - cy) * sy;
        if (px0 > px1) std::swap(px0, px1);
        if (py0 > py1) std::swap(py0, py1);
        const double qx0 = std::max(px0, 0.0), qx1 = std::min(px1, r);
        const double qy0 = std::max(py0, 0.0), qy1 = std::min(py1, r);
        if (!(qx0 < qx1) || !(qy0 < qy1)) continue;
        area -= (qx1 - qx0) * (qy1 - qy0) - DiscRectArea(r, qx0, qy0, qx1, qy1);
      }
    }
    return area;
  }
  // An ellipse is a disc of radius w / 2 stretched along y by h / w.
  const double rx = w * 0.5, k = h / w;
  return DiscRectArea(rx, x0, y0 / k, x1, y1 / k) * k;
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
  p.key.width = Steps(size.x);
  p.key.height = Steps(size.y);
  // At least half a pixel of empty texels on every side (between half a pixel and one and a half here), so
  // that no sampling of a cell's edge reaches the shape or a neighbouring cell.
  const float x0 = std::floor(min.x - 0.5f), y0 = std::floor(min.y - 0.5f);
  p.key.offsetX = Steps(min.x - x0);
  p.key.offsetY = Steps(min.y - y0);
  p.x = static_cast<int>(x0);
  p.y = static_cast<int>(y0);
  Extent(p.key, p.width, p.height);
  return p;
}

void ShapeMask::Extent(const ShapeMaskKey& key, int& width, int& height) {
  // Half a pixel beyond the far side too, rounded up to whole pixels.
  width = (key.offsetX + key.width + kSteps / 2 + kSteps - 1) / kSteps;
  height = (key.offsetY + key.height + kSteps / 2 + kSteps - 1) / kSteps;
}

std::vector<uint8_t> ShapeMask::Rasterise(const ShapeMaskKey& key) {
  int width = 0, height = 0;
  Extent(key, width, height);
  std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  if (key.width <= 0 || key.height <= 0) return out;
  const double cx = (key.offsetX + key.width * 0.5) / kSteps, cy = (key.offsetY + key.height * 0.5) / kSteps;
  for (int j = 0; j < height; ++j) {
    // Rows are stored from the top; j counts from the bottom.
    uint8_t* row = out.data() + static_cast<size_t>(height - 1 - j) * static_cast<size_t>(width);
    for (int i = 0; i < width; ++i) {
      const double coverage = std::clamp(ShapeArea(key, i - cx, j - cy), 0.0, 1.0);
      row[i] = static_cast<uint8_t>(std::lround(coverage * 255.0));
    }
  }
  return out;
}

}  // namespace engine
