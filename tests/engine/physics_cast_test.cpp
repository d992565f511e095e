// Single-shape casts: faces, corners, grazing, starting inside or touching, and the cast's own limits.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <variant>

#include "physics/world.h"

namespace engine::physics {
namespace {

constexpr float kTol = 1e-5f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Expected {
  float distance;
  Vec2 normal;
  Vec2 point;
};

struct CastCase {
  std::string name;
  std::variant<Box, Circle> shape;
  Vec2 origin;
  float radius;
  Vec2 direction;
  float distance;
  std::optional<Expected> expected;
};

void PrintTo(const CastCase& c, std::ostream* os) {
  *os << c.name;
}

class SingleShapeCast : public testing::TestWithParam<CastCase> {};

TEST_P(SingleShapeCast, FindsTheExactContactOrNone) {
  const CastCase& c = GetParam();
  World world;
  ProxyId id = std::holds_alternative<Box>(c.shape) ? world.AddBox(std::get<Box>(c.shape), 0)
                                                    : world.AddCircle(std::get<Circle>(c.shape), 0);
  ASSERT_FALSE(id.IsNull());
  std::optional<CastHit> hit =
      world.CircleCast(c.origin, c.radius, c.direction, c.distance, World::kAllLayers);
  if (!c.expected) {
    EXPECT_FALSE(hit) << "hit at " << hit->distance;
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->proxy, id);
  EXPECT_NEAR(hit->distance, c.expected->distance, kTol);
  EXPECT_NEAR(hit->normal.x, c.expected->normal.x, kTol);
  EXPECT_NEAR(hit->normal.y, c.expected->normal.y, kTol);
  EXPECT_NEAR(hit->normal.Length(), 1.f, kTol);
  EXPECT_NEAR(hit->point.x, c.expected->point.x, kTol);
  EXPECT_NEAR(hit->point.y, c.expected->point.y, kTol);
}

const Box kUnitBox{};
const Circle kUnitCircle{};

// A circle of radius 0.5 passing the unit box's top-right corner (0.5, 0.5) at `gap` outside the tangent
// line: direction (0.6, -0.8) and the tangent point's outward normal (0.8, 0.6) from the corner. A negative
// gap cuts into the corner's disc, whose nearer contact comes sqrt(r^2 - (r + gap)^2) before the tangent
// point.
CastCase CornerGraze(std::string name, double gap) {
  const double r = 0.5, back = 5;
  const double ox = 0.5 + (r + gap) * 0.8 - back * 0.6, oy = 0.5 + (r + gap) * 0.6 + back * 0.8;
  CastCase c{name, kUnitBox, {float(ox), float(oy)}, float(r), {0.6f, -0.8f}, 10, std::nullopt};
  if (gap <= 0) {
    const double cut = std::sqrt(r * r - (r + gap) * (r + gap));
    const double nx = ((r + gap) * 0.8 - cut * 0.6) / r, ny = ((r + gap) * 0.6 + cut * 0.8) / r;
    c.expected = Expected{float(back - cut), {float(nx), float(ny)}, {0.5f, 0.5f}};
  }
  return c;
}

const float kS = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Physics, SingleShapeCast,
    testing::Values(
        CastCase{"BoxFaceHeadOn", kUnitBox, {-3, 0}, 0.5f, {1, 0}, 10, Expected{2, {-1, 0}, {-0.5f, 0}}},
        CastCase{
            "RayOnBoxFace", kUnitBox, {-3, 0.25f}, 0, {1, 0}, 10, Expected{2.5f, {-1, 0}, {-0.5f, 0.25f}}},
        CastCase{"RayFromAboveUnnormalisedDirection",
                 kUnitBox,
                 {0.2f, 4},
                 0,
                 {0, -7},
                 10,
                 Expected{3.5f, {0, 1}, {0.2f, 0.5f}}},
        CastCase{"DistanceAlongTheNormalisedDirection",
                 kUnitBox,
                 {-3.5f, -4},
                 0,
                 {3, 4},
                 10,
                 Expected{5, {-1, 0}, {-0.5f, 0}}},
        // Along the grown box's top line the first contact is the corner at tangency.
        CastCase{"CornerTangencyIsAHit",
                 kUnitBox,
                 {-3, 1},
                 0.5f,
                 {1, 0},
                 10,
                 Expected{2.5f, {0, 1}, {-0.5f, 0.5f}}},
        CastCase{"CornerJustMissed", kUnitBox, {-3, 1.0001f}, 0.5f, {1, 0}, 10, std::nullopt},
        CornerGraze("CornerCutByAThousandth", -1e-3), CornerGraze("CornerMissedByAThousandth", 1e-3),
        CastCase{
            "EndsExactlyAtContact", kUnitBox, {-3, 0}, 0.5f, {1, 0}, 2, Expected{2, {-1, 0}, {-0.5f, 0}}},
        CastCase{"EndsJustShortOfContact", kUnitBox, {-3, 0}, 0.5f, {1, 0}, 1.999f, std::nullopt},
        CastCase{"InfiniteDistance", kUnitBox, {-3, 0}, 0.5f, {1, 0}, kInf, Expected{2, {-1, 0}, {-0.5f, 0}}},
        // Starting inside: distance 0, the normal against the direction, the nearest outline point.
        CastCase{"CentreInsideBox", kUnitBox, {0.1f, 0}, 0.2f, {0, 1}, 10, Expected{0, {0, -1}, {0.5f, 0}}},
        CastCase{"RayInsideBox", kUnitBox, {0, -0.3f}, 0, {1, 0}, 10, Expected{0, {-1, 0}, {0, -0.5f}}},
        CastCase{
            "CircleOverlapsBox", kUnitBox, {-0.6f, 0}, 0.5f, {0, 1}, 10, Expected{0, {0, -1}, {-0.5f, 0}}},
        CastCase{
            "InsideWithZeroDistance", kUnitBox, {0.1f, 0}, 0.2f, {0, 1}, 0, Expected{0, {0, -1}, {0.5f, 0}}},
        // Starting touching: a hit with the surface normal only when moving into the shape.
        CastCase{"TouchingMovingIn", kUnitBox, {-1, 0}, 0.5f, {1, 1}, 10, Expected{0, {-1, 0}, {-0.5f, 0}}},
        CastCase{"TouchingMovingAway", kUnitBox, {-1, 0}, 0.5f, {-1, 0}, 10, std::nullopt},
        CastCase{"TouchingSlidingAlong", kUnitBox, {-1, 0}, 0.5f, {0, 1}, 10, std::nullopt},
        CastCase{"RayStartingOnFaceMovingIn",
                 kUnitBox,
                 {0.5f, 0.1f},
                 0,
                 {-1, 0},
                 10,
                 Expected{0, {1, 0}, {0.5f, 0.1f}}},
        CastCase{"RayStartingOnFaceMovingOut", kUnitBox, {0.5f, 0.1f}, 0, {1, 0}, 10, std::nullopt},
        CastCase{"ZeroDistanceOutside", kUnitBox, {-3, 0}, 0.5f, {1, 0}, 0, std::nullopt},
        // Casts that are not casts find nothing, even from inside.
        CastCase{"NegativeDistance", kUnitBox, {0, 0}, 0.2f, {1, 0}, -1, std::nullopt},
        CastCase{"NaNDistance", kUnitBox, {0, 0}, 0.2f, {1, 0}, kNaN, std::nullopt},
        CastCase{"ZeroDirection", kUnitBox, {0, 0}, 0.2f, {0, 0}, 10, std::nullopt},
        CastCase{"TinyDirection", kUnitBox, {0, 0}, 0.2f, {1e-6f, 0}, 10, std::nullopt},
        CastCase{"NegativeRadius", kUnitBox, {0, 0}, -0.2f, {1, 0}, 10, std::nullopt},
        CastCase{"NaNOrigin", kUnitBox, {kNaN, 0}, 0.2f, {1, 0}, 10, std::nullopt},
        CastCase{"InfiniteDirection", kUnitBox, {-3, 0}, 0.2f, {kInf, 0}, 10, std::nullopt},
        CastCase{"HugeDirectionKeepsItsWay",
                 kUnitBox,
                 {-3, -2},
                 0.5f,
                 {3e38f, 3e38f},
                 10,
                 Expected{2 * std::sqrt(2.f), {-1, 0}, {-0.5f, 0}}},
        // Turned boxes.
        CastCase{"Box45RayOnFace",
                 Box{{0, 0}, {1, 1}, {0, 0}, 45},
                 {-3, 0.2f},
                 0,
                 {1, 0},
                 10,
                 Expected{3 - (kS - 0.2f), {-kS, kS}, {0.2f - kS, 0.2f}}},
        CastCase{"Box45CircleOnFace",
                 Box{{0, 0}, {1, 1}, {0, 0}, 45},
                 {-3, 0.2f},
                 0.25f,
                 {1, 0},
                 10,
                 Expected{3 - (kS + 0.25f / kS - 0.2f),
                          {-kS, kS},
                          {0.2f - kS - 0.25f / kS + 0.25f * kS, 0.2f - 0.25f * kS}}},
        CastCase{"Box90SwapsItsSides",
                 Box{{0, 0}, {2, 0.5f}, {0, 0}, 90},
                 {-3, 0.9f},
                 0,
                 {1, 0},
                 10,
                 Expected{2.75f, {-1, 0}, {-0.25f, 0.9f}}},
        CastCase{"BoxMinus270SameAs90",
                 Box{{0, 0}, {2, 0.5f}, {0, 0}, -270},
                 {-3, 0.9f},
                 0,
                 {1, 0},
                 10,
                 Expected{2.75f, {-1, 0}, {-0.25f, 0.9f}}},
        CastCase{"BoxOffsetTurnsWithIt",
                 Box{{1, 0}, {1, 1}, {1, 0}, 90},
                 {1, -3},
                 0,
                 {0, 1},
                 10,
                 Expected{3.5f, {0, -1}, {1, 0.5f}}},
        CastCase{"MirroredSizeCountsByMagnitude",
                 Box{{0, 0}, {-1, -1}, {0, 0}, 0},
                 {-3, 0},
                 0.5f,
                 {1, 0},
                 10,
                 Expected{2, {-1, 0}, {-0.5f, 0}}},
        // Circles.
        CastCase{
            "CircleHeadOn", kUnitCircle, {-3, 0}, 0.25f, {1, 0}, 10, Expected{2.25f, {-1, 0}, {-0.5f, 0}}},
        CastCase{"RayOffCentreOnCircle",
                 kUnitCircle,
                 {-3, 0.3f},
                 0,
                 {1, 0},
                 10,
                 Expected{2.6f, {-0.8f, 0.6f}, {-0.4f, 0.3f}}},
        CastCase{"CircleTangency", kUnitCircle, {-3, 1}, 0.5f, {1, 0}, 10, Expected{3, {0, 1}, {0, 0.5f}}},
        CastCase{"CircleJustMissed", kUnitCircle, {-3, 1.0001f}, 0.5f, {1, 0}, 10, std::nullopt},
        CastCase{"RayInsideCircle", kUnitCircle, {0.1f, 0}, 0, {1, 0}, 10, Expected{0, {-1, 0}, {0.5f, 0}}},
        CastCase{"TouchingCircleMovingAway", kUnitCircle, {0, 0.75f}, 0.25f, {1, 1}, 10, std::nullopt},
        CastCase{"TouchingCircleMovingIn",
                 kUnitCircle,
                 {0, 0.75f},
                 0.25f,
                 {1, -1},
                 10,
                 Expected{0, {0, 1}, {0, 0.5f}}},
        CastCase{"CircleOffsetTurnsWithIt",
                 Circle{{0, 0}, 0.5f, {2, 0}, 90},
                 {0, -3},
                 0,
                 {0, 1},
                 10,
                 Expected{4.5f, {0, -1}, {0, 1.5f}}},
        CastCase{"ZeroRadiusCircleOnTheRay",
                 Circle{{0, 0}, 0, {0, 0}, 0},
                 {-3, 0},
                 0.5f,
                 {1, 0},
                 10,
                 Expected{2.5f, {-1, 0}, {0, 0}}}),
    [](const testing::TestParamInfo<CastCase>& param) { return param.param.name; });

// The cast hands back a direction already of unit length unchanged; that shortcut must give the very floats
// the division by the length in double gives, or hits would move by a rounding step.
std::optional<Vec2> DividedByLength(Vec2 d) {
  const double len = std::sqrt(double(d.x) * d.x + double(d.y) * d.y);
  if (!(len > 1e-5)) return std::nullopt;
  return Vec2{float(d.x / len), float(d.y / len)};
}

float Nudged(float v, int steps) {
  return std::bit_cast<float>(uint32_t(int64_t(std::bit_cast<uint32_t>(v)) + steps));
}

TEST(UnitDirection, GivesTheFloatsOfTheDivisionByTheLength) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> angle(-3.2f, 3.2f), side(-1, 1);
  std::uniform_int_distribution<int> steps(-4, 4);
  for (int i = 0; i < 400000; ++i) {
    const float a = angle(random);
    Vec2 d{std::cos(a), std::sin(a)};
    if (i % 3 == 1) d = {Nudged(d.x, steps(random)), Nudged(d.y, steps(random))};
    if (i % 3 == 2) d = {side(random), side(random)};
    const std::optional<Vec2> got = World::UnitDirection(d), want = DividedByLength(d);
    ASSERT_EQ(got.has_value(), want.has_value()) << d.x << ", " << d.y;
    if (!got) continue;
    ASSERT_EQ(std::bit_cast<uint32_t>(got->x), std::bit_cast<uint32_t>(want->x))
        << std::hexfloat << d.x << ", " << d.y;
    ASSERT_EQ(std::bit_cast<uint32_t>(got->y), std::bit_cast<uint32_t>(want->y))
        << std::hexfloat << d.x << ", " << d.y;
  }
  for (Vec2 d :
       {Vec2{1, 0}, Vec2{0, -1}, Vec2{-0.f, 1}, Vec2{1e-30f, 1}, Vec2{0, 0}, Vec2{1e-6f, 0}, Vec2{kNaN, 1}}) {
    EXPECT_EQ(World::UnitDirection(d).has_value(), DividedByLength(d).has_value()) << d.x << ", " << d.y;
  }
}

}  // namespace
}  // namespace engine::physics
