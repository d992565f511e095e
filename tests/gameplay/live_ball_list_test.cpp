// LiveBallList: the turret's live balls keep spawn order through removals from anywhere, and read like the
// vector they stand for (size, front, back, indexing, iteration, membership).
#include "gameplay/live_ball_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

class LiveBallListTest : public GameplayTest {
 protected:
  LiveBallListTest() { turret = MakeTurret(); }
  std::vector<小球*> SpawnMany(size_t n) {
    std::vector<小球*> out;
    for (size_t i = 0; i < n; ++i) out.push_back(turret->SpawnBall({0, 0, 0}, turret->小球属性, {0, 1, 0}));
    return out;
  }
  static std::vector<小球*> Listed(const LiveBallList& list) {
    std::vector<小球*> out;
    for (const auto& h : list) out.push_back(h.Get());
    return out;
  }
  /// Every way of reading the list agrees with the model.
  static void ExpectReads(const LiveBallList& list, const std::vector<小球*>& model) {
    ASSERT_EQ(list.size(), model.size());
    EXPECT_EQ(list.empty(), model.empty());
    EXPECT_EQ(Listed(list), model);
    if (model.empty()) return;
    EXPECT_EQ(list.front().Get(), model.front());
    EXPECT_EQ(list.back().Get(), model.back());
    for (size_t i = 0; i < model.size(); ++i) EXPECT_EQ(list[i].Get(), model[i]) << "index " << i;
  }
  炮台* turret = nullptr;
};

struct Pattern {
  const char* name;
  std::function<bool(size_t i, size_t n)> removed;
};

class LiveBallRemoval : public LiveBallListTest, public ::testing::WithParamInterface<Pattern> {};

TEST_P(LiveBallRemoval, KeepsSpawnOrderAndEveryRead) {
  constexpr size_t kBalls = 150;
  std::vector<小球*> balls = SpawnMany(kBalls);
  std::vector<小球*> model = balls;
  LiveBallList& list = turret->小球s;
  for (size_t i = 0; i < kBalls; ++i) {
    if (!GetParam().removed(i, kBalls)) continue;
    EXPECT_TRUE(list.Remove(balls[i]));
    EXPECT_FALSE(list.Remove(balls[i])) << "a second removal finds nothing";
    std::erase(model, balls[i]);
    ASSERT_EQ(list.size(), model.size());
    if (!model.empty()) {
      EXPECT_EQ(list.front().Get(), model.front());
      EXPECT_EQ(list.back().Get(), model.back());
    }
  }
  ExpectReads(list, model);
  for (size_t i = 0; i < kBalls; ++i)
    EXPECT_EQ(list.Contains(balls[i]), std::count(model.begin(), model.end(), balls[i]) == 1) << i;
  // Listed again, a ball goes to the end; a listed one is not listed twice.
  if (GetParam().removed(0, kBalls)) {
    EXPECT_TRUE(list.Add(balls[0]));
    model.push_back(balls[0]);
  }
  EXPECT_FALSE(list.Add(balls[0]));
  ExpectReads(list, model);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, LiveBallRemoval,
    ::testing::Values(Pattern{"OldestFirst", [](size_t i, size_t) { return i < 120; }},
                      Pattern{"NewestFirst", [](size_t i, size_t n) { return i >= n - 120; }},
                      Pattern{"EveryOther", [](size_t i, size_t) { return i % 2 == 1; }},
                      Pattern{"AllButTheMiddle", [](size_t i, size_t n) { return i != n / 2; }},
                      Pattern{"All", [](size_t, size_t) { return true; }}),
    [](const ::testing::TestParamInfo<Pattern>& info) { return std::string(info.param.name); });

TEST_F(LiveBallListTest, RemoveIfTakesOutWhatThePredicateHolds) {
  std::vector<小球*> balls = SpawnMany(40);
  std::vector<小球*> model;
  for (size_t i = 0; i < balls.size(); ++i) {
    if (i % 3 != 0) model.push_back(balls[i]);
  }
  const size_t removed = turret->小球s.RemoveIf(
      [&](const Handle<小球>& h) { return std::find(model.begin(), model.end(), h.Get()) == model.end(); });
  EXPECT_EQ(removed, 14u);
  ExpectReads(turret->小球s, model);
}

// A ball remembers its slot in one list; listed in a second one as well, both lists still answer right.
TEST_F(LiveBallListTest, ABallInTwoListsIsFoundInBoth) {
  std::vector<小球*> balls = SpawnMany(3);
  LiveBallList other;
  EXPECT_TRUE(other.Add(balls[1]));
  EXPECT_TRUE(turret->小球s.Contains(balls[1]));
  EXPECT_TRUE(other.Contains(balls[1]));
  EXPECT_FALSE(turret->小球s.Add(balls[1]));
  EXPECT_TRUE(turret->小球s.Remove(balls[1]));
  EXPECT_TRUE(other.Contains(balls[1]));
  ExpectReads(turret->小球s, {balls[0], balls[2]});
  ExpectReads(other, {balls[1]});
}

TEST_F(LiveBallListTest, ABallObjectThatGoesLeavesTheList) {
  std::vector<小球*> balls = SpawnMany(3);
  Destroy(&balls[1]->GetGameObject());
  h.Step(1);
  ExpectReads(turret->小球s, {balls[0], balls[2]});
}

}  // namespace
}  // namespace gameplay_test
