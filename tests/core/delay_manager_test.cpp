// DelayManager and FunctionLibrary::WaitSecondToDo: the countdown, the per-frame cap, queue order and
// failures.
#include "core/delay_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/function_library.h"
#include "engine/loop/harness.h"
#include "engine/loop/time.h"
#include "test_names.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// A frame time that binary floats hold exactly, so countdowns reach zero exactly.
constexpr float kFrame = 1.f / 64;

class DelayTest : public ::testing::Test {
 protected:
  Harness h{1, kFrame};
};

// The length of firedPerFrame also sets how many frames the test steps, and its sum is the number
// queued, so the queue must end up empty.
struct CapCase {
  int queued;
  std::vector<int> firedPerFrame;
};
// GoogleTest finds this by argument-dependent lookup and prints it for the parameter instead of
// raw bytes.
void PrintTo(const CapCase& c, std::ostream* os) {
  *os << c.queued << " queued";
}

class DelayCap : public DelayTest, public ::testing::WithParamInterface<CapCase> {};

// The limit is worked out anew in each frame from what is still queued: a third of it, rounded
// down, or 100 if that is more.
TEST_P(DelayCap, AtMostAThirdOfTheQueueButAtLeastAHundredFireInOneFrame) {
  int fired = 0;
  for (int i = 0; i < GetParam().queued; ++i) FunctionLibrary::WaitSecondToDo([&] { ++fired; }, 0);
  std::vector<int> perFrame;
  for (size_t f = 0; f < GetParam().firedPerFrame.size(); ++f) {
    int before = fired;
    h.Step();
    perFrame.push_back(fired - before);
  }
  EXPECT_EQ(perFrame, GetParam().firedPerFrame);
  EXPECT_TRUE(DelayManager::Instance()->DelayStructs.empty());
}

INSTANTIATE_TEST_SUITE_P(Queues, DelayCap,
                         ::testing::Values(CapCase{150, {100, 50}}, CapCase{400, {133, 100, 100, 67}},
                                           CapCase{302, {100, 100, 100, 2}},
                                           CapCase{303, {101, 100, 100, 2}}),
                         [](const ::testing::TestParamInfo<CapCase>& tp) {
                           return test_names::Int(tp.param.queued) + "Queued";
                         });

// A delay of 0 or less still waits for the next frame, so the list is empty until the first step.
// After 15 frames the quarter second has one frame left to run.
TEST_F(DelayTest, AnActionFiresInTheFrameItsDelayReachesZeroNeverInsideTheCall) {
  std::vector<uint64_t> firedIn;
  FunctionLibrary::WaitSecondToDo([&] { firedIn.push_back(Time::FrameCount()); }, 0.25f);
  FunctionLibrary::WaitSecondToDo([&] { firedIn.push_back(Time::FrameCount()); }, 0);
  FunctionLibrary::WaitSecondToDo([&] { firedIn.push_back(Time::FrameCount()); }, -3);
  EXPECT_TRUE(firedIn.empty());
  h.Step(15);
  EXPECT_THAT(firedIn, ElementsAre(1u, 1u));
  h.Step();
  EXPECT_THAT(firedIn, ElementsAre(1u, 1u, 16u)) << "0.25 s is sixteen frames of 1/64 s";
}

TEST_F(DelayTest, ActionsDueInTheSameFrameFireInQueueOrder) {
  std::vector<std::string> order;
  FunctionLibrary::WaitSecondToDo([&] { order.push_back("1.0 s"); }, 1.0f);
  FunctionLibrary::WaitSecondToDo([&] { order.push_back("0.5 s"); }, 0.5f);
  // One frame of 1.5 s makes both delays run out together, so the order shows the queue's order
  // and not the shorter delay first.
  h.GetEngine().SetFixedDeltaTime(1.5f);
  h.Step();
  EXPECT_THAT(order, ElementsAre("1.0 s", "0.5 s"));
}

// The inner action has no delay left to wait for, yet it does not join the frame that queued it;
// without that rule, an action that queues itself again would never let the frame end.
TEST_F(DelayTest, AnActionQueuedByAnActionFiresInTheNextFrame) {
  std::vector<uint64_t> firedIn;
  FunctionLibrary::WaitSecondToDo(
      [&] {
        firedIn.push_back(Time::FrameCount());
        FunctionLibrary::WaitSecondToDo([&] { firedIn.push_back(Time::FrameCount()); }, 0);
      },
      0);
  h.Step(3);
  EXPECT_THAT(firedIn, ElementsAre(1u, 2u));
}

TEST_F(DelayTest, AFailingActionIsLoggedAndDroppedAndTheOnesBehindItStillRun) {
  std::vector<std::string> order;
  FunctionLibrary::WaitSecondToDo([&] { order.push_back("before"); }, 0);
  FunctionLibrary::WaitSecondToDo(
      [&] {
        order.push_back("failing");
        throw std::runtime_error("no turret");
      },
      0);
  FunctionLibrary::WaitSecondToDo([&] { order.push_back("after"); }, 0);
  LogCapture log;
  // The two further frames would show a second "failing" if the entry were kept and tried again.
  h.Step(3);
  EXPECT_THAT(order, ElementsAre("before", "failing", "after"));
  EXPECT_THAT(log.Errors(), ElementsAre("delayed action failed and was dropped: no turret"));
  EXPECT_TRUE(DelayManager::Instance()->DelayStructs.empty());
}

TEST_F(DelayTest, EntriesBeyondTheCapKeepCountingDown) {
  std::vector<int> fired;
  // The number is captured by value, because the loop variable is gone by the time the action
  // runs.
  for (int i = 0; i < 101; ++i) FunctionLibrary::WaitSecondToDo([&fired, i] { fired.push_back(i); }, 0);
  h.Step();
  ASSERT_EQ(fired.size(), 100u);
  auto& queue = DelayManager::Instance()->DelayStructs;
  ASSERT_EQ(queue.size(), 1u);
  // With 101 queued the limit is 100, as a third is only 33. The one left over has still counted
  // down, from 0 to minus one frame, and the comparison is exact because 1/64 is exact in binary.
  EXPECT_EQ(queue[0].delaySeconds, -kFrame);
  h.Step();
  EXPECT_EQ(fired.back(), 100);
}

}  // namespace
