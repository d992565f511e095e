// The coverage masks of small built-in shapes: where a mask serves a shape, and its outline and smooth edge.
#include "render/shape_mask.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/render/render.h"
#include "exact_coverage.h"

using namespace engine;
using engine::testing::ExactCoverage;

namespace {

constexpr float kPi = 3.14159265f;

double CoverageSum(const std::vector<uint8_t>& mask) {
  return std::accumulate(mask.begin(), mask.end(), 0.0) / 255.0;
}

TEST(ShapeMaskPlace, ServesSmallBuiltInShapesOnly) {
  EXPECT_TRUE(ShapeMask::Place(Sprite::Shape::Circle, {10.3f, 20.7f}, {18, 18}));
  EXPECT_TRUE(ShapeMask::Place(Sprite::Shape::RoundedSquare, {0, 0}, {ShapeMask::kMaxSize, 40}));
  EXPECT_FALSE(ShapeMask::Place(Sprite::Shape::Image, {0, 0}, {18, 18}));
  EXPECT_FALSE(ShapeMask::Place(Sprite::Shape::Circle, {0, 0}, {ShapeMask::kMaxSize + 1, 18}));
  EXPECT_FALSE(ShapeMask::Place(Sprite::Shape::Circle, {0, 0}, {0.5f, 18}));
  EXPECT_FALSE(ShapeMask::Place(Sprite::Shape::Circle, {NAN, 0}, {18, 18}));
  EXPECT_FALSE(ShapeMask::Place(Sprite::Shape::Circle, {0, 0}, {18, INFINITY}));
}

TEST(ShapeMaskPlace, TheMaskCoversTheShapeAndItsSmoothEdgeOnWholePixels) {
  for (float x : {10.f, 10.3f, 10.5f, 10.99f}) {
    auto p = ShapeMask::Place(Sprite::Shape::Circle, {x, 5.25f}, {18, 18});
    ASSERT_TRUE(p);
    // Half a pixel of edge on every side lies inside the mask.
    EXPECT_LE(static_cast<float>(p->x), x - 0.5f) << x;
    EXPECT_GE(static_cast<float>(p->x + p->width), x + 18 + 0.5f) << x;
    EXPECT_LE(static_cast<float>(p->y), 5.25f - 0.5f);
    EXPECT_GE(static_cast<float>(p->y + p->height), 5.25f + 18 + 0.5f);
    // Shapes that differ by less than an eighth of a pixel share a mask.
    auto q = ShapeMask::Place(Sprite::Shape::Circle, {x + 0.01f, 5.25f}, {18.01f, 18});
    EXPECT_EQ(q->key, p->key) << x;
  }
}

struct MaskCase {
  const char* name;
  Sprite::Shape shape;
  float width, height;
  double area;  // the shape's area in pixels
};

class ShapeMaskArea : public ::testing::TestWithParam<MaskCase> {};

TEST_P(ShapeMaskArea, CoverageAddsUpToTheShapesAreaAndIsFullInsideAndEmptyOutside) {
  const MaskCase& c = GetParam();
  auto p = ShapeMask::Place(c.shape, {3.4f, 7.6f}, {c.width, c.height});
  ASSERT_TRUE(p);
  std::vector<uint8_t> mask = ShapeMask::Rasterise(p->key);
  ASSERT_EQ(mask.size(), static_cast<size_t>(p->width * p->height));
  EXPECT_NEAR(CoverageSum(mask), c.area, c.area * 0.01);
  // The centre pixel is full, the mask's corners are empty.
  int cx = static_cast<int>(3.4f + c.width / 2) - p->x, cy = static_cast<int>(7.6f + c.height / 2) - p->y;
  EXPECT_EQ(mask[static_cast<size_t>((p->height - 1 - cy) * p->width + cx)], 255);
  EXPECT_EQ(mask.front(), 0);
  EXPECT_EQ(mask.back(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeMaskArea,
    ::testing::Values(
        MaskCase{"Ball", Sprite::Shape::Circle, 18, 18, kPi * 81},
        MaskCase{"Ring", Sprite::Shape::Circle, 24, 24, kPi * 144},
        MaskCase{"Ellipse", Sprite::Shape::Circle, 40, 20, kPi * 20 * 10},
        // A square with corners rounded by a fifth of its side: the side squared less the corners.
        MaskCase{"Block", Sprite::Shape::RoundedSquare, 54, 54, 54.0 * 54 - (4 - kPi) * 10.8 * 10.8},
        MaskCase{"Bar", Sprite::Shape::RoundedSquare, 100, 30, 100.0 * 30 - (4 - kPi) * 6 * 6}),
    [](const auto& tp) { return std::string(tp.param.name); });

struct ExactCase {
  const char* name;
  Sprite::Shape shape;
  Vec2 min, size;  // on the grid of the masks' steps, so that the mask stands for this very shape
};

class ShapeMaskExact : public ::testing::TestWithParam<ExactCase> {};

// Each pixel of a mask is the share of its square inside the outline, to the nearest of 255 levels: edge
// pixels within one level of the exact coverage, full inside, empty outside.
TEST_P(ShapeMaskExact, EveryPixelIsTheExactShareOfItsSquareInsideTheShape) {
  const ExactCase& c = GetParam();
  auto p = ShapeMask::Place(c.shape, c.min, c.size);
  ASSERT_TRUE(p);
  std::vector<uint8_t> mask = ShapeMask::Rasterise(p->key);
  const double cx = c.min.x + c.size.x / 2 - p->x, cy = c.min.y + c.size.y / 2 - p->y;
  int edge = 0;
  for (int j = 0; j < p->height; ++j) {
    for (int i = 0; i < p->width; ++i) {
      const double want = 255 * ExactCoverage(c.shape, cx, cy, c.size.x, c.size.y, i, j);
      const int got = mask[static_cast<size_t>((p->height - 1 - j) * p->width + i)];
      if (want > 254.999 || want < 0.001) {
        EXPECT_EQ(got, std::lround(want)) << "pixel " << i << ", " << j;
      } else {
        ++edge;
        EXPECT_NEAR(got, want, 1.0) << "pixel " << i << ", " << j;
      }
    }
  }
  EXPECT_GT(edge, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeMaskExact,
    ::testing::Values(ExactCase{"BallOnThePixelGrid", Sprite::Shape::Circle, {10, 20}, {18, 18}},
                      ExactCase{"BallBetweenPixels", Sprite::Shape::Circle, {10.375f, 20.625f}, {18, 18}},
                      ExactCase{
                          "OutlineNearlyOnTheNextPixel", Sprite::Shape::Circle, {3.9375f, 0.0625f}, {24, 24}},
                      ExactCase{"Ellipse", Sprite::Shape::Circle, {5.25f, 7.75f}, {40, 20.5f}},
                      ExactCase{"Block", Sprite::Shape::RoundedSquare, {2.625f, 4.375f}, {54, 54}},
                      ExactCase{"Bar", Sprite::Shape::RoundedSquare, {0.5f, 0.8125f}, {100, 30.25f}},
                      ExactCase{"Tiny", Sprite::Shape::Circle, {1.5f, 1.5f}, {1.25f, 1.25f}}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
