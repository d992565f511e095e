// Delays, owner binding and failures of coroutine tasks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/loop/harness.h"
#include "test_names.h"

using namespace engine;

namespace {

// Runs coroutine tasks under a harness that advances whole frames, and checks when they resume and
// how they end. Tasks::Start runs a body up to its first wait, and each Step then resumes the
// waits that have come due. The tests observe this through values written by pointer and through
// the count of waiting tasks, so whatever a pointer refers to must outlive the task.
Task WaitThenMark(int ms, uint64_t* resumedAt) {
  co_await Delay(ms);
  *resumedAt = Time::FrameCount();
}

struct DelayCase {
  float frameTime;
  int ms;
  uint64_t framesLater;
};

class DelayTiming : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayTiming, ResumesAtTheFirstUpdateStepThatReachesTheDelay) {
  const DelayCase& c = GetParam();
  Harness h(1, c.frameTime);
  // Starting at frame 3 shows that a delay counts from the start of the task and not from frame
  // zero.
  h.Step(3);
  uint64_t began = Time::FrameCount();
  uint64_t resumedAt = 0;
  Tasks::Start(WaitThenMark(c.ms, &resumedAt));
  // The two extra frames let a late resume record its frame, so a failure shows how late it was.
  h.Step(static_cast<int64_t>(c.framesLater) + 2);
  EXPECT_EQ(resumedAt, began + c.framesLater);
}

INSTANTIATE_TEST_SUITE_P(Frames, DelayTiming,
                         ::testing::Values(DelayCase{1.f / 60, 0, 1},     // a zero wait still takes a frame
                                           DelayCase{1.f / 60, 16, 1},    //
                                           DelayCase{1.f / 60, 17, 2},    //
                                           DelayCase{1.f / 60, 100, 6},   //
                                           DelayCase{1.f / 60, 500, 30},  //
                                           DelayCase{1.f / 30, 0, 1},     //
                                           DelayCase{1.f / 30, 100, 3},   //
                                           DelayCase{1.f / 30, 500, 15},  //
                                           DelayCase{1.f / 30, 501, 16}),
                         [](const ::testing::TestParamInfo<DelayCase>& tp) {
                           return test_names::Int(std::lround(1.f / tp.param.frameTime)) +
                                  "FramesASecondWait" + test_names::Int(tp.param.ms) + "Ms";
                         });

TEST(TaskTest, RunsUpToItsFirstWaitInsideStart) {
  Harness h;
  int stage = 0;
  // The pointer is a parameter because a coroutine copies its parameters into its own frame, while
  // a lambda's captures stay in the lambda object.
  auto body = [](int* s) -> Task {
    *s = 1;
    co_await Delay(0);
    *s = 2;
  };
  Tasks::Start(body(&stage));
  EXPECT_EQ(stage, 1);
  EXPECT_EQ(Tasks::Waiting(), 1u);
  h.Step(1);
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(Tasks::Waiting(), 0u);
}

TEST(TaskTest, AWaitBegunWhileResumingCountsFromTheNextFrame) {
  Harness h;
  std::vector<uint64_t> frames;
  auto body = [](std::vector<uint64_t>* f) -> Task {
    for (int i = 0; i < 3; ++i) {
      // Three zero waits take three frames. If a new wait could end in the step that began it, the
      // loop would finish within one.
      co_await Delay(0);
      f->push_back(Time::FrameCount());
    }
  };
  Tasks::Start(body(&frames));
  h.Step(5);
  EXPECT_THAT(frames, ::testing::ElementsAre(1, 2, 3));
}

class Owner : public Component {
 public:
  int touches = 0;
  Task Loop() {
    for (;;) {
      co_await Delay(100);
      ++touches;  // would be a use after free if the task outlived its owner
    }
  }
};

TEST(TaskTest, ATaskWhoseOwnerIsGoneNeverResumesIntoIt) {
  Harness h;
  GameObject* go = h.GetScene().CreateGameObject("owner");
  auto* owner = go->AddComponent<Owner>();
  // Starting through the component ties the task to it. The loop has no end of its own, so it
  // stops only when the task is dropped.
  owner->StartTask(owner->Loop());
  // Seven frames are enough for one wait of 100 ms but not for two.
  h.Step(7);
  EXPECT_EQ(owner->touches, 1);
  Destroy(go);
  h.Step(1);  // the object is removed at the end of this frame
  h.Step(20);
  EXPECT_EQ(Tasks::Waiting(), 0u);
}

TEST(TaskTest, AFailureEndsTheTaskWithOneErrorLine) {
  Harness h;
  LogCapture log;
  auto body = []() -> Task {
    co_await Delay(0);
    // The throw comes after a wait, so it happens inside Step, which must log it and carry on
    // rather than let it escape.
    throw std::runtime_error("volley broke");
  };
  Tasks::Start(body());
  h.Step(3);
  EXPECT_THAT(log.Errors(), ::testing::ElementsAre("task failed: volley broke"));
  EXPECT_EQ(Tasks::Waiting(), 0u);
}

TEST(TaskTest, WaitingTasksAreReleasedWithTheEngine) {
  auto body = []() -> Task {
    std::vector<int> big(1000, 7);  // a leak check catches a frame left behind
    co_await Delay(100000);
  };
  // Declared after the lambda, the harness is destroyed first at the end of the test, while the
  // task is still waiting.
  Harness h;
  Tasks::Start(body());
  h.Step(1);
  EXPECT_EQ(Tasks::Waiting(), 1u);
}

}  // namespace
