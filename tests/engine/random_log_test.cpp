// The shared random generator's ranges, and the log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/base/log.h"
#include "engine/base/random.h"

using namespace engine;

namespace {

// Checks that the seeded generator keeps its range rules and repeats its sequence, and that
// captured log lines come back exactly, with registered secrets masked. The generator is shared
// static state, so a test calls InitState before drawing and its results depend on that seed and
// on the order of the draws.
TEST(RandomTest, IntegerRangeExcludesItsUpperEnd) {
  Random::InitState(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(-1, 1));
  EXPECT_EQ(seen, (std::set<int>{-1, 0}));
  seen.clear();
  for (int i = 0; i < 5000; ++i) seen.insert(Random::Range(1, 6));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Random::Range(3, 3), 3);
  // With equal or reversed bounds the first argument comes back, so an empty range still gives a
  // value.
  EXPECT_EQ(Random::Range(5, 2), 5);
  // The width of this range, 2^32 - 1, does not fit in a signed int.
  int extreme = Random::Range(INT32_MIN, INT32_MAX);
  EXPECT_LT(extreme, INT32_MAX);
}

TEST(RandomTest, FloatValuesIncludeBothEnds) {
  Random::InitState(7);
  bool sawZero = false, sawOne = false;
  // 2^24 + 1 outcomes: tens of millions of draws find both ends with near certainty.
  for (int i = 0; i < 80'000'000 && !(sawZero && sawOne); ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
    sawZero |= v == 0.f;
    sawOne |= v == 1.f;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);
  for (int i = 0; i < 10000; ++i) {
    float r = Random::Range(-2.5f, 0.5f);
    ASSERT_GE(r, -2.5f);
    ASSERT_LE(r, 0.5f);
  }
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  Random::InitState(99);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 1000));
  // Seeding again must drop whatever the first twenty draws left in the generator.
  Random::InitState(99);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), a[i]);
}

TEST(LogTest, CaptureSeesExactLines) {
  LogCapture log;
  Log::Info("修改用户名成功");
  Log::Info("Chroma Volley: ran 120 frames");
  Log::Error("GetLeaderboard == 1 == 5F3A9C1E2B7D4F60 == 1");
  EXPECT_THAT(log.Infos(), ::testing::ElementsAre("修改用户名成功", "Chroma Volley: ran 120 frames"));
  EXPECT_THAT(log.Errors(), ::testing::ElementsAre("GetLeaderboard == 1 == 5F3A9C1E2B7D4F60 == 1"));
}

}  // namespace
