// The aim line (炮台::瞄准辅助), the ray tracer (炮台::GetRay) and the knob (旋钮).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gameplay/knob.h"
#include "gameplay_fixture.h"
#include "test_names.h"

namespace gameplay_test {
namespace {

// Each test builds a small scene of boxes and a turret, triggers a redraw, a trace or a drag, and
// reads the outcome back from the LineRenderer, AimPositions() or a Z rotation. The aim tests call
// the redraw directly, so the frame time passed to the fixture sets the step length, and two
// subclasses change only that time to reach the long and the zero frame. The knob tests go through
// pointer events and need OnBeginDrag before the first OnDrag, because movement is measured from
// the last position.
engine::PointerEventData At(engine::Vec2 position) {
  engine::PointerEventData e;
  e.position = position;
  return e;
}

// Returns a copy of the points, so a later redraw does not change it. A turret without a
// LineRenderer gives an empty list, the same as one that has drawn nothing.
std::vector<Vec3> Line(炮台& t) {
  auto* line = t.GetGameObject().GetComponent<LineRenderer>();
  return line ? line->positions : std::vector<Vec3>{};
}

class AimTest : public GameplayTest {
 protected:
  // At the default 1/60 s, Step() is about 0.167, so a line of length 10 takes about sixty steps.
  explicit AimTest(float frameTime = 1.f / 60.f) : GameplayTest(frameTime) {}
  /// The step of the current frame time, as the redraw takes it.
  static float Step() { return Time::DeltaTime() * 10.f; }
};

TEST_F(AimTest, WithNothingInReachTheLineRunsTheWholeLengthAlongTheFacing) {
  炮台* turret = MakeTurret({0, 0, 0});
  turret->GetTransform().SetLocalEulerAngles({0, 0, 30});
  turret->瞄准辅助();
  auto line = Line(*turret);
  ASSERT_EQ(line.size(), 2u);
  EXPECT_EQ(line[0], Vec3(0, 0, 0));
  const Vec3 d = line[1] - line[0];
  // The line grows by whole steps, so it may pass 10 by less than one step but must not fall short
  // of it.
  EXPECT_GE(d.Length(), 10.f - 1e-4f);
  EXPECT_LT(d.Length(), 10.f + Step());
  EXPECT_NEAR(d.Normalized().x, -0.5f, 1e-5f) << "the turret's up axis, turned 30 degrees anticlockwise";
}

TEST_F(AimTest, AWallWithinTheFirstStepReflectsFromTheTurretItself) {
  // The wall's lower face 0.3 above the turret: the cast of radius 0.2 meets it after 0.1, within one step.
  MakeBox({0, 0.8f}, {6, 1});
  炮台* turret = MakeTurret({0, 0, 0});
  // The facing becomes (0.5, 0.866), so the 0.1 of vertical gap takes 0.1 / 0.866 = 0.115 of
  // travel, still less than one step of 0.167.
  turret->GetTransform().SetLocalEulerAngles({0, 0, -30});
  turret->瞄准辅助();
  auto line = Line(*turret);
  ASSERT_EQ(line.size(), 3u);
  // The middle point is the contact on the wall's face, not the centre of the cast circle, which
  // would be at 0.1.
  EXPECT_NEAR(line[1].y, 0.3f, 1e-4f);
  EXPECT_EQ(line[1].z, 0.f);
  // Measured from line[0], since the hit comes before the first step has moved the position away
  // from the turret.
  const Vec3 rest = line[2] - line[0];
  EXPECT_NEAR(rest.Normalized().x, 0.5f, 1e-4f);
  EXPECT_NEAR(rest.Normalized().y, -0.8660254f, 1e-4f) << "the reflected facing, from the turret position";
  EXPECT_LE(rest.Length(), 10.f + 1e-4f);
  EXPECT_GE(rest.Length(), 10.f - 2 * Step()) << "the reflecting step does not move";
}

TEST_F(AimTest, AReflectionWithin06OfTheEndEndsTheLineAtTheReflection) {
  MakeBox({0, 10.6f}, {6, 1});  // lower face at 10.1: met by the last step
  炮台* turret = MakeTurret({0, 0, 0});
  turret->瞄准辅助();
  auto line = Line(*turret);
  ASSERT_EQ(line.size(), 2u);
  // The end may lie beyond the length of 10 because the contact is up to 0.2 ahead of the cast's
  // centre, which stops near 9.9.
  EXPECT_NEAR(line[1].y, 10.1f, 1e-4f);
}

TEST_F(AimTest, AReflectionIsTheOnlyOneTheLaterHitsAreIgnored) {
  MakeBox({0, 3.5f}, {6, 1});   // lower face at 3
  MakeBox({0, -3.5f}, {6, 1});  // upper face at -3, on the way back
  炮台* turret = MakeTurret({0, 0, 0});
  turret->瞄准辅助();
  auto line = Line(*turret);
  ASSERT_EQ(line.size(), 3u);
  EXPECT_NEAR(line[1].y, 3.f, 1e-4f);
  // The way up uses a little under 3 of the length, and the remaining 7 or so leads down to about
  // -4.5, well past the face at -3.
  EXPECT_LT(line[2].y, -3.f) << "the rest of the line passes through the second wall";
}

TEST_F(AimTest, GetRayReflectsUntilTheLengthIsUsedUp) {
  MakeBox({2.5f, 0}, {1, 6});
  MakeBox({-2.5f, 0}, {1, 6});
  炮台* turret = MakeTurret({0, -7, 0});
  turret->GetRay({0, 0}, {1, 0}, 10);
  const auto& points = turret->AimPositions();
  // AimPositions leaves out the start of the ray: these are three hits and the end point.
  ASSERT_EQ(points.size(), 4u);
  EXPECT_NEAR(points[0].x, 2.f, 1e-4f);
  EXPECT_NEAR(points[1].x, -2.f, 1e-4f);
  EXPECT_NEAR(points[2].x, 2.f, 1e-4f);
  // The figures fit legs that start 0.01 off the wall: 2 + 3.99 + 3.99 = 9.98 is used up, and the
  // last 0.02 from x = 1.99 ends at 1.97.
  EXPECT_NEAR(points[3].x, 1.97f, 1e-3f) << "the last 0.02 of length after the third hit";
  EXPECT_TRUE(Line(*turret).empty()) << "GetRay draws nothing";
}

TEST_F(AimTest, GetRayWithoutAHitEndsAtTheFullLength) {
  炮台* turret = MakeTurret({0, -7, 0});
  turret->GetRay({1, 1}, {0, 1}, 5);
  // (1, 1) plus 5 along (0, 1) is (1, 6), counted from the given start and not from the turret at
  // y = -7.
  EXPECT_THAT(turret->AimPositions(), ::testing::ElementsAre(Vec3(1, 6, 0)));
}

TEST_F(AimTest, GetRayNeverLoopsOnAHitAtDistanceZeroOrInAClosedField) {
  MakeBox({0, 0}, {2, 2});
  炮台* turret = MakeTurret({0, -7, 0});
  turret->GetRay({0, 0}, {1, 0}, 10);  // starts inside the box
  // The hit at distance zero ends the trace with a single point instead of reflecting on the spot.
  EXPECT_EQ(turret->AimPositions().size(), 1u);

  // Between two parallel walls an unbounded ray would bounce forever.
  MakeBox({2.5f, 20}, {1, 2});
  MakeBox({-2.5f, 20}, {1, 2});
  炮台* boxed = MakeTurret({3, -7, 0});
  // The walls stand around y = 20 so that the first box at the origin is out of the way. With an
  // infinite length only the reflection limit can end this trace.
  boxed->GetRay({0, 20}, {1, 0}, Physics2D::kInfinity);
  EXPECT_EQ(boxed->AimPositions().size(), static_cast<size_t>(炮台::kMaxRayReflections) + 1);
}

class LongFrameAimTest : public AimTest {
 protected:
  // A third of a second times 10 gives a step of 3.33, so three steps use up the length of 10.
  LongFrameAimTest() : AimTest(1.f / 3.f) {}
};

TEST_F(LongFrameAimTest, ALongFrameTakesThreeStepsOfAThirdOfTheLength) {
  炮台* turret = MakeTurret({0, 0, 0});
  turret->瞄准辅助();
  auto line = Line(*turret);
  ASSERT_EQ(line.size(), 2u);
  EXPECT_NEAR(line[1].y, 10.f, 1e-4f);

  // A wall at 5 is met by the second step; the third step then runs back from the second position.
  MakeBox({0, 5.5f}, {6, 1});
  // The same turret redraws without a frame in between, so the three points below also show that
  // the earlier two were replaced.
  turret->瞄准辅助();
  line = Line(*turret);
  ASSERT_EQ(line.size(), 3u);
  EXPECT_NEAR(line[1].y, 5.f, 1e-4f);
  // The second step reflects and stays at 3.33, so the third ends at 3.33 - 3.33 = 0.
  EXPECT_NEAR(line[2].y, 0.f, 1e-4f);
}

class StoppedClockAimTest : public AimTest {
 protected:
  // Step() is 0 here, and a loop that moved by it would never use up the length, so the redraw
  // needs a lower bound on its step.
  StoppedClockAimTest() : AimTest(0.f) {}
};

TEST_F(StoppedClockAimTest, AFrameTimeOfZeroStillDrawsWithTheSmallestStep) {
  // One frame has to run before DeltaTime shows the fixture's zero. The assertion below keeps the
  // test from passing with an ordinary frame time.
  h.Step(1);
  ASSERT_EQ(Time::DeltaTime(), 0.f);
  MakeBox({0, 5.5f}, {6, 1});
  炮台* turret = MakeTurret({0, 0, 0});
  turret->瞄准辅助();
  auto line = Line(*turret);
  ASSERT_EQ(line.size(), 3u);
  EXPECT_NEAR(line[1].y, 5.f, 1e-4f);
  // The centre stops at 4.8, which leaves 5.2 for the way back and puts the end near -0.4. The
  // tolerance covers the small steps.
  EXPECT_NEAR(line[2].y, 5.f - 0.2f - (10.f - 4.8f), 0.05f) << "forward to the wall, back for the rest";
}

// ---- the knob ----

class KnobTest : public GameplayTest {
 protected:
  KnobTest() {
    GameObject* go = CreateGameObject("旋钮");
    GameObject* root = CreateGameObject("Root", &go->GetTransform());
    // Has to be open before AddComponent and outlive the Root assignment, so that Root is set by
    // the time the batch ends.
    Scene::WakeBatch batch(h.GetScene());
    knob = go->AddComponent<旋钮>();
    knob->Root = &root->GetTransform();
  }
  // Each call begins a new drag. The 10 pixels of upward movement must have no effect: only the
  // horizontal part turns the knob.
  void Drag(float dx) {
    knob->OnBeginDrag(At({500, 300}));
    knob->OnDrag(At({500 + dx, 310}));
  }
  旋钮* knob;
};

struct DragCase {
  float pixels;
  float degrees;
};

class KnobDragTest : public KnobTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(KnobDragTest, ADragTurnsKnobAndTurretByTheSquareOfTheMovementCapped) {
  const DragCase c = GetParam();
  炮台* turret = MakeTurret({0, 0, 0});
  Drag(c.pixels);
  EXPECT_NEAR(SignedZ(turret->GetTransform()), -c.degrees, 1e-3f) << "to the right turns clockwise";
  EXPECT_NEAR(SignedZ(*knob->Root), -c.degrees, 1e-3f);
  EXPECT_EQ(Line(*turret).size(), 2u) << "the aim line is redrawn";

  // Squaring loses the sign, so the turn back to 0 shows that the direction of the drag is put
  // back afterwards.
  Drag(-c.pixels);
  EXPECT_NEAR(SignedZ(turret->GetTransform()), 0.f, 1e-3f) << "to the left by the same amount back";
}

INSTANTIATE_TEST_SUITE_P(Movements, KnobDragTest,
                         ::testing::Values(DragCase{1, 0.0333333f}, DragCase{5, 0.8333333f},
                                           DragCase{10, 3.3333333f}, DragCase{15, 7.5f}, DragCase{16, 8.f},
                                           DragCase{40, 8.f}),
                         [](const ::testing::TestParamInfo<DragCase>& tp) {
                           return "Drag" + test_names::Number(tp.param.pixels) + "Pixels";
                         });

TEST_F(KnobTest, EachDragEventCountsFromTheLastOne) {
  炮台* turret = MakeTurret({0, 0, 0});
  knob->OnBeginDrag(At({100, 0}));
  knob->OnDrag(At({110, 0}));
  knob->OnDrag(At({120, 0}));
  // Two moves of 10 pixels turn 3.33 degrees each. Counted from the start of the drag, the second
  // would be 20 pixels and hit the cap of 8, for 11.33 in all.
  EXPECT_NEAR(SignedZ(turret->GetTransform()), -6.6666667f, 1e-3f);
}

TEST_F(KnobTest, PressAndReleaseScaleTheKnobAndPressRedrawsTheLine) {
  // Seven frames are enough for the scale to settle, here and after the press and the release.
  h.Step(7);
  EXPECT_NEAR(knob->GetTransform().LocalScale().x, 1.5f, 1e-4f);
  炮台* turret = MakeTurret({0, 0, 0});
  knob->OnPointerDown({});
  EXPECT_EQ(Line(*turret).size(), 2u);
  h.Step(7);
  EXPECT_NEAR(knob->GetTransform().LocalScale().x, 3.f, 1e-4f);
  knob->OnPointerUp({});
  h.Step(7);
  EXPECT_NEAR(knob->GetTransform().LocalScale().x, 1.5f, 1e-4f);
}

TEST_F(KnobTest, WithoutATurretADragTurnsOnlyTheRootAndAPressDoesNothing) {
  h.Step(7);
  Drag(10);
  EXPECT_NEAR(SignedZ(*knob->Root), -3.3333333f, 1e-3f);
  // Without a turret the press does not even enlarge the knob, so the scale stays at its resting
  // 1.5.
  knob->OnPointerDown({});
  h.Step(7);
  EXPECT_NEAR(knob->GetTransform().LocalScale().x, 1.5f, 1e-4f);
}

}  // namespace
}  // namespace gameplay_test
