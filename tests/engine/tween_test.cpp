// Tween values over time, completions, kills and dead targets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/loop/harness.h"
#include "test_names.h"

using namespace engine;

namespace {

// Drives tweens and repeating timers by whole frames of fixed length, then reads the animated
// value, the callbacks and the number still running. A tween is set up by chained calls and
// changes its target as the harness steps. Tweens and timers end by completing, by being stopped
// or by losing their target or owner, and the tests check that nothing is called or left behind
// afterwards.
class TweenTest : public ::testing::Test {
 protected:
  // A tenth of a second per frame keeps the arithmetic readable.
  Harness h{1, 0.1f};
  Transform& t = h.GetScene().CreateGameObject("target")->GetTransform();
};

struct EaseCase {
  Ease ease;
  int frames;  // of 0.1 s, on a 1 s tween from 0 to 10
  float expected;
};

class TweenEase : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEase, ValueAtStartMiddleAndEnd) {
  t.SetLocalScale({0, 0, 0});
  Tweens::Scale(t, 10.f, 1.f).SetEase(GetParam().ease);
  h.Step(GetParam().frames);
  EXPECT_NEAR(t.LocalScale().x, GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Eases, TweenEase,
                         ::testing::Values(EaseCase{Ease::Linear, 0, 0.f}, EaseCase{Ease::Linear, 5, 5.f},
                                           EaseCase{Ease::Linear, 10, 10.f}, EaseCase{Ease::OutQuad, 0, 0.f},
                                           EaseCase{Ease::OutQuad, 5, 7.5f},
                                           EaseCase{Ease::OutQuad, 10, 10.f},
                                           EaseCase{Ease::OutQuad, 12, 10.f}),
                         [](const ::testing::TestParamInfo<EaseCase>& tp) {
                           const char* ease = tp.param.ease == Ease::Linear    ? "Linear"
                                              : tp.param.ease == Ease::OutQuad ? "OutQuad"
                                                                               : "OtherEase";
                           return ease + std::string("After") + test_names::Int(tp.param.frames) + "Frames";
                         });

TEST_F(TweenTest, RelativeMoveAddsToWhereItStarts) {
  t.SetLocalPosition({3, 50, 0});
  // A relative target is added to the starting y: 50 + 100 = 150, with 100 at the halfway point.
  // The x value must stay untouched.
  Tweens::LocalMoveY(t, 100.f, 1.f).SetRelative().SetEase(Ease::Linear);
  h.Step(5);
  EXPECT_NEAR(t.LocalPosition().y, 100.f, 1e-3f);
  h.Step(5);
  EXPECT_NEAR(t.LocalPosition().y, 150.f, 1e-3f);
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 3.f);
}

TEST_F(TweenTest, CompletionCanChainAnotherTween) {
  std::vector<std::string> steps;
  Tweens::Scale(t, 2.f, 0.2f).OnComplete([&] {
    steps.push_back("grown");
    // Starts a tween from inside the callback of another, so the list of running tweens must
    // accept additions while it is being stepped.
    Tweens::Scale(t, 1.f, 0.2f).OnComplete([&] { steps.push_back("back"); });
  });
  h.Step(2);
  EXPECT_THAT(steps, ::testing::ElementsAre("grown"));
  EXPECT_FLOAT_EQ(t.LocalScale().x, 2.f);
  h.Step(2);
  EXPECT_THAT(steps, ::testing::ElementsAre("grown", "back"));
  EXPECT_FLOAT_EQ(t.LocalScale().x, 1.f);
}

// ThenScale must do what a completion that starts the way back does, frame for frame.
TEST_F(TweenTest, ThenScaleMatchesAWayBackStartedOnCompletion) {
  Transform& other = h.GetScene().CreateGameObject("other")->GetTransform();
  Tweens::Scale(t, 0.8f, 0.2f).SetUnscaled().ThenScale({1, 1, 1}, 0.3f);
  Handle<Transform> target(&other);
  Tweens::Scale(other, 0.8f, 0.2f).SetUnscaled().OnComplete([target] {
    if (target) Tweens::Scale(*target, 1.f, 0.3f).SetUnscaled();
  });
  for (int frame = 0; frame < 8; ++frame) {
    h.Step(1);
    EXPECT_EQ(t.LocalScale(), other.LocalScale()) << "frame " << frame;
  }
  EXPECT_EQ(t.LocalScale(), Vec3(1, 1, 1));
  EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, ThenScaleStartsNothingForATargetThatDied) {
  Tweens::Scale(t, 0.8f, 0.1f).ThenScale({1, 1, 1}, 0.1f);
  Destroy(&t.GetGameObject());
  h.Step(3);
  EXPECT_EQ(Tweens::Count(), 0u);
}

// States are reused: a handle kept past its tween's end must not reach the tween that took its place.
TEST_F(TweenTest, AFinishedTweensHandleDoesNotReachALaterTween) {
  Tween first = Tweens::Scale(t, 2.f, 0.1f);
  h.Step(1);
  EXPECT_FALSE(first.IsActive());
  Tween second = Tweens::Scale(t, 3.f, 1.f).SetEase(Ease::Linear);
  first.Kill();
  first.SetEase(Ease::OutQuad);
  EXPECT_TRUE(second.IsActive());
  h.Step(5);
  EXPECT_NEAR(t.LocalScale().x, 2.5f, 1e-4f);
}

TEST_F(TweenTest, ZeroDurationCompletesAtTheNextTweenStep) {
  bool done = false;
  Tweens::LocalMoveY(t, -100.f, 0.f).SetRelative().OnComplete([&] { done = true; });
  // Even with no duration the callback does not run inside the setup call, so the caller can
  // finish the chain first.
  EXPECT_FALSE(done);
  h.Step(1);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(t.LocalPosition().y, -100.f);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
  bool completed = false;
  Tweens::Scale(t, 11.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  h.Step(5);
  // Returns how many tweens were stopped. The value stays at 1 + 10 * 0.5 = 6 and does not jump to
  // the end.
  EXPECT_EQ(Tweens::Kill(&t), 1);
  h.Step(10);
  EXPECT_FALSE(completed);
  EXPECT_NEAR(t.LocalScale().x, 6.f, 1e-4f);
  EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, ATweenWhoseTargetDiesStopsSilently) {
  bool completed = false;
  Tweens::Scale(t, 2.f, 0.5f).OnComplete([&] { completed = true; });
  Destroy(&t.GetGameObject());
  // Ten frames cover a full second, twice the tween's length, so it would have completed had its
  // target lived.
  h.Step(10);
  EXPECT_FALSE(completed);
  EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, FloatTweenOnAPlainValue) {
  struct Bar : Component {
    float fill = 0;
  };
  auto* bar = h.GetScene().CreateGameObject("bar")->AddComponent<Bar>();
  // The tween writes through a pointer into the component, so it must not run on after that
  // component is gone.
  Tweens::Float(*bar, bar, &bar->fill, 1.f, 0.2f);
  h.Step(1);
  // No ease is set here, and 0.75 at the halfway point shows that the default follows the OutQuad
  // curve.
  EXPECT_NEAR(bar->fill, 0.75f, 1e-5f);
  h.Step(1);
  EXPECT_FLOAT_EQ(bar->fill, 1.f);
}

TEST_F(TweenTest, UnscaledTweensUseUnscaledTime) {
  // The time scale stays 1, so both clocks agree; the flag must still be honoured and stay harmless.
  Tweens::Scale(t, 2.f, 0.2f).SetUnscaled();
  h.Step(2);
  EXPECT_FLOAT_EQ(t.LocalScale().x, 2.f);
}

TEST(TimerTest, FirstCallAtOnceThenEveryInterval) {
  Harness h(1, 0.05f);
  GameObject* owner = h.GetScene().CreateGameObject("loader");
  std::vector<uint64_t> calls;
  // A first delay of zero gives a call at frame 0. After that, 0.1 s is two frames of 0.05 s,
  // hence the even frame numbers.
  Timers::Repeat(owner, 0.f, 0.1f, [&] { calls.push_back(Time::FrameCount()); });
  h.Step(6);
  EXPECT_THAT(calls, ::testing::ElementsAre(0, 2, 4, 6));
}

TEST(TimerTest, DelayedStartCancelAndOwnerDeath) {
  Harness h(1, 0.1f);
  GameObject* owner = h.GetScene().CreateGameObject("owner");
  int a = 0, b = 0;
  TimerId ta = Timers::Repeat(owner, 0.3f, 0.1f, [&] { ++a; });
  Timers::Repeat(owner, 0.1f, 0.1f, [&] { ++b; });
  // After three frames of 0.1 s the first timer has just reached its 0.3 s delay and called once,
  // while the second has called in each frame.
  h.Step(3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  // Cancelling by id stops this timer alone, and the other one with the same owner goes on to 5.
  Timers::Cancel(ta);
  h.Step(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 5);
  Destroy(owner);
  h.Step(3);
  EXPECT_EQ(b, 6);  // the frame of the destruction still calls; then the timer ends with its owner
  EXPECT_EQ(Timers::Count(), 0u);
}

}  // namespace
