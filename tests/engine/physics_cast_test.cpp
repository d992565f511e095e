// Single-shape casts: faces, corners, grazing, starting inside or touching, and the cast's own limits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "physics/world.h"

namespace engine::physics {
namespace {

// Places one box or circle in an otherwise empty World, sends one CircleCast at it and compares
// the answer with a contact worked out by hand, or with no hit. Each case is a row of the table at
// the end and runs through the same test body. CornerGraze builds the rows whose contact is too
// close to a tangent to write down directly. A cast of radius 0 is a ray, and the same checks
// apply to it.
constexpr float kTol = 1e-5f;
// Used as a distance and as an origin; either must give no hit, even though the cast would
// otherwise start inside the box.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Allowed as a distance, where the nearest contact is still found, but not as a direction, which
// then has no usable heading.
constexpr float kInf = std::numeric_limits<float>::infinity();

// The distance is how far the cast circle's centre travels, the normal is of unit length, and the
// point lies on the shape, not at the centre. A circle of radius 0.5 going right from x = -3 at
// the unit box stops with its centre at -1: distance 2, normal (-1, 0), point (-0.5, 0).
struct Expected {
  float distance;
  Vec2 normal;
  Vec2 point;
};

struct CastCase {
  // Also becomes the test's name, so it has to be unique in the table and made of letters, digits
  // or underscores.
  std::string name;
  std::variant<Box, Circle> shape;
  Vec2 origin;
  float radius;
  // Need not be of unit length; distance counts along the normalised direction. With (3, 4) the
  // way is (0.6, 0.8), so a ray from (-3.5, -4) meets the left face at (-0.5, 0) after 5 units,
  // not 1.
  Vec2 direction;
  float distance;
  // Empty means the cast must find nothing.
  std::optional<Expected> expected;
};

// Found by gtest through the namespace of CastCase, so it has to stay beside the type; without it
// a failing case would be printed as raw bytes.
void PrintTo(const CastCase& c, std::ostream* os) {
  *os << c.name;
}

class SingleShapeCast : public testing::TestWithParam<CastCase> {};

TEST_P(SingleShapeCast, FindsTheExactContactOrNone) {
  const CastCase& c = GetParam();
  World world;
  // std::get throws for the alternative not held, so the type is asked first and only the matching
  // branch runs.
  ProxyId id = std::holds_alternative<Box>(c.shape) ? world.AddBox(std::get<Box>(c.shape), 0)
                                                    : world.AddCircle(std::get<Circle>(c.shape), 0);
  // If the shape were refused, the world would be empty and the cases that expect no hit would
  // pass without testing anything.
  ASSERT_FALSE(id.IsNull());
  std::optional<CastHit> hit =
      world.CircleCast(c.origin, c.radius, c.direction, c.distance, World::kAllLayers);
  if (!c.expected) {
    // The message is evaluated only when the expectation fails, which is when hit holds a value.
    EXPECT_FALSE(hit) << "hit at " << hit->distance;
    return;
  }
  // Ends the test on a miss, because the lines below read through the optional.
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->proxy, id);
  EXPECT_NEAR(hit->distance, c.expected->distance, kTol);
  EXPECT_NEAR(hit->normal.x, c.expected->normal.x, kTol);
  EXPECT_NEAR(hit->normal.y, c.expected->normal.y, kTol);
  // Tighter than the two component checks together: on a diagonal normal both could be off by 1e-5
  // and leave the length off by about 1.4e-5.
  EXPECT_NEAR(hit->normal.Length(), 1.f, kTol);
  EXPECT_NEAR(hit->point.x, c.expected->point.x, kTol);
  EXPECT_NEAR(hit->point.y, c.expected->point.y, kTol);
}

// The table counts on the default box being 1 by 1, centred on the origin and not turned, with
// faces at 0.5 and -0.5.
const Box kUnitBox{};
// Likewise expected to have radius 0.5 about the origin.
const Circle kUnitCircle{};

// A circle of radius 0.5 passing the unit box's top-right corner (0.5, 0.5) at `gap` outside the tangent
// line: direction (0.6, -0.8) and the tangent point's outward normal (0.8, 0.6) from the corner. A negative
// gap cuts into the corner's disc, whose nearer contact comes sqrt(r^2 - (r + gap)^2) before the tangent
// point.
CastCase CornerGraze(std::string name, double gap) {
  // Worked in double, since r * r and the square of r + gap are nearly equal for small gaps and
  // their difference would lose most of its digits in float.
  const double r = 0.5, back = 5;
  // From the corner, out along the normal by r + gap, then back against the direction by 5. For
  // gap 0 that is (-2.1, 4.8). The cast length of 10 reaches well past the tangent point, so a
  // miss is not due to a short cast.
  const double ox = 0.5 + (r + gap) * 0.8 - back * 0.6, oy = 0.5 + (r + gap) * 0.6 + back * 0.8;
  CastCase c{name, kUnitBox, {float(ox), float(oy)}, float(r), {0.6f, -0.8f}, 10, std::nullopt};
  // Exact tangency counts as a hit, and a positive gap leaves the expectation empty.
  if (gap <= 0) {
    // For gap -0.001 this is sqrt(0.25 - 0.249001), about 0.0316, so contact comes at 4.9684
    // instead of 5.
    const double cut = std::sqrt(r * r - (r + gap) * (r + gap));
    // The centre at contact, seen from the corner and divided by r: about (0.7605, 0.6494) for gap
    // -0.001. It holds down to gap -0.2, where the normal reaches (0, 1); a deeper cut would meet
    // the top face before the corner.
    const double nx = ((r + gap) * 0.8 - cut * 0.6) / r, ny = ((r + gap) * 0.6 + cut * 0.8) / r;
    c.expected = Expected{float(back - cut), {float(nx), float(ny)}, {0.5f, 0.5f}};
  }
  return c;
}

// Half the diagonal of the unit box, and each component of a face normal once the box is turned by
// 45 degrees. At height 0.2 the upper left face then lies at x = 0.2 - 0.7071 = -0.5071, so a ray
// from x = -3 travels 2.4929.
const float kS = std::sqrt(0.5f);

// Limits are tested in pairs just either side of contact: height 1 touches the corner of the box
// grown by 0.5, 1.0001 misses it; length 2 reaches the face, 1.999 does not. A direction of 3e38
// is finite, but its square overflows a float, so the length cannot come from a plain sum of
// squares; from (-3, -2) the centre reaches (-1, 0) after 2 * sqrt(2). Offsets turn with the
// shape: (1, 0) at 90 degrees becomes (0, 1), which puts that box's centre at (1, 1) and its lower
// face at y = 0.5.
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

}  // namespace
}  // namespace engine::physics
