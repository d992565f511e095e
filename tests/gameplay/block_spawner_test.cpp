// 方块生成器: the block life, the draws of a row in their order, the move-down with its defeats, GetCube.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "engine/base/random.h"
#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

// Checks how rows of blocks are drawn, given their lives and moved down. The row spawn draws from
// the shared random generator, so ReplayRow repeats its draws from a seed, FindSeed looks for a
// seed whose row has the wanted shape, and the tests seed again right before SpawnNextGroupCube. A
// change to the number, order or ranges of the spawner's draws must be made in ReplayRow as well.
// The life table feeds both the formula on its own and whole spawned rows.
struct LifeRow {
  int num;
  int 最大伤害;
  int 小球个数;
  int AllDamage;
  int Level;
  int 速度;
  float 持续时间;
  int a;
  int life;
};

// Lives computed by hand from the formula, one row per stage of a game.
const LifeRow kLifeTable[] = {
    {1, 0, 1, 3, 1, 10, 20.f, 2, 5},
    {16, 40, 2, 6, 3, 4, 7.f, 1, 81},
    {30, 100, 3, 12, 4, 5, 10.5f, 2, 232},
    {45, 250, 4, 20, 6, 12, 30.f, 0, 650},
};

/// The draws a row spawn makes, replayed on the shared generator: per column r, and for a block a then its
/// tint.
struct Draw {
  int column;
  int a;
  int tint;
};
std::vector<Draw> ReplayRow(uint64_t seed, int num, int tints) {
  Random::InitState(seed);
  std::vector<Draw> out;
  for (int x = 1; x <= 8; ++x) {
    // The upper bound is exclusive, so this gives -1 or 0 and about half the columns stay empty. A
    // skipped column makes no further draws, which shifts the draws of the columns after it.
    if (Random::Range(-1, 1) != 0) continue;
    // The range grows by one every 15 rows: 0 to 2 for row 1, 0 to 3 for row 16.
    const int a = Random::Range(0, num / 15 + 3);
    out.push_back({x, a, Random::Range(0, tints)});
  }
  return out;
}

class SpawnerTest : public GameplayTest {
 protected:
  SpawnerTest() {
    turret = MakeTurret();
    spawner = MakeSpawner();
  }
  /// A seed whose row spawn draws the wanted figures.
  template <class Pred>
  static uint64_t FindSeed(int num, Pred pred) {
    // Each try seeds the shared generator again and leaves it used, so callers have to call
    // InitState with the result before they spawn.
    for (uint64_t seed = 1; seed < 100000; ++seed) {
      if (pred(ReplayRow(seed, num, kTints))) return seed;
    }
    ADD_FAILURE() << "no seed found";
    return 0;
  }
  // Has to equal the number of colours in the template, or the replayed tints no longer match the
  // spawned ones.
  static constexpr int kTints = 6;  // the colours of the block template

  炮台* turret;
  方块生成器* spawner;
};

TEST_F(SpawnerTest, TheLifeFormulaGivesTheLivesOfTheTable) {
  for (const LifeRow& r : kLifeTable) {
    EXPECT_EQ(
        方块生成器::CubeLife(r.num, r.最大伤害, r.小球个数, r.AllDamage, r.Level, r.速度, r.持续时间, r.a),
        r.life)
        << "row " << r.num;
  }
}

TEST_F(SpawnerTest, ARowSpawnDrawsRThenAThenTheTintAndGivesTheLivesOfTheTable) {
  for (const LifeRow& r : kLifeTable) {
    SCOPED_TRACE("row " + std::to_string(r.num));
    EventManager::DispatchEvent("放弃");
    spawner->Cubes.clear();
    spawner->num = r.num - 1;
    spawner->上一轮伤害 = r.最大伤害;  // taken in as the largest volley before the lives are computed
    turret->小球个数 = r.小球个数;
    turret->AllDamage = r.AllDamage;
    turret->Level = r.Level;
    turret->小球属性.速度 = r.速度;
    turret->小球属性.持续时间 = r.持续时间;
    const uint64_t seed =
        FindSeed(r.num, [&](const std::vector<Draw>& row) { return !row.empty() && row[0].a == r.a; });
    const std::vector<Draw> row = ReplayRow(seed, r.num, kTints);
    Random::InitState(seed);
    spawner->SpawnNextGroupCube();
    ASSERT_EQ(spawner->Cubes.size(), row.size());
    for (size_t i = 0; i < row.size(); ++i) {
      方块* cube = spawner->Cubes[i].Get();
      EXPECT_EQ(cube->xIndex, row[i].column);
      EXPECT_EQ(cube->yIndex, 13);
      EXPECT_EQ(cube->Renderer->color, cube->Colors[static_cast<size_t>(row[i].tint)]);
      EXPECT_EQ(cube->生命值, 方块生成器::CubeLife(r.num, r.最大伤害, r.小球个数, r.AllDamage, r.Level,
                                                   r.速度, r.持续时间, row[i].a));
    }
    EXPECT_EQ(spawner->Cubes[0]->生命值, r.life);
    EXPECT_EQ(spawner->num, r.num);
    EXPECT_EQ(spawner->上一轮伤害, 0);
    h.Step(1);
  }
}

TEST_F(SpawnerTest, TheFirstRowOfAGameComesBeforeTheFirstFrameAndDrawsTheAimLine) {
  auto* label = CreateGameObject("层数")->AddComponent<Text>();
  // The label is assigned before the first frame, since that frame's row already writes the number
  // into it.
  spawner->层数 = label;
  h.Step(1);
  EXPECT_EQ(spawner->num, 1);
  EXPECT_EQ(label->text, "1");
  for (auto& c : spawner->Cubes) {
    // InitCube places a new block at row 14, and the move-down of the same spawn brings it to 13.
    EXPECT_EQ(c->yIndex, 13);
    EXPECT_LE(c->生命值, 5) << "(int)(3 / 1 + a + 30 / 1.5 / 225) with a at most 2";
    EXPECT_GE(c->生命值, 3);
  }
  EXPECT_EQ(turret->GetGameObject().GetComponent<LineRenderer>()->PositionCount(), 2u);
}

TEST_F(SpawnerTest, ALowerVolleyDoesNotLowerTheLives) {
  h.Step(1);
  spawner->上一轮伤害 = 300;
  spawner->SpawnNextGroupCube();
  spawner->上一轮伤害 = 10;
  // Row 3, because the first frame spawned row 1 and the call above row 2.
  const uint64_t seed = FindSeed(3, [](const std::vector<Draw>& row) { return !row.empty(); });
  const std::vector<Draw> row = ReplayRow(seed, 3, kTints);
  Random::InitState(seed);
  const size_t before = spawner->Cubes.size();
  spawner->SpawnNextGroupCube();
  ASSERT_GT(spawner->Cubes.size(), before);
  // New blocks are appended, so the entry at the old size is the first of this row. Its life is
  // computed with 300, not with the last volley of 10.
  EXPECT_EQ(spawner->Cubes[before]->生命值, 方块生成器::CubeLife(3, 300, 1, 3, 1, 10, 20.f, row[0].a));
}

TEST_F(SpawnerTest, ARowOfEightSkipsSpawnsNothingButStillCountsAndMovesDown) {
  h.Step(1);
  const size_t before = spawner->Cubes.size();
  ASSERT_GT(before, 0u);
  // All eight columns must skip, which happens in about one row out of 256, hence the wide range
  // of seeds searched.
  const uint64_t seed = FindSeed(2, [](const std::vector<Draw>& row) { return row.empty(); });
  Random::InitState(seed);
  spawner->SpawnNextGroupCube();
  EXPECT_EQ(spawner->num, 2);
  EXPECT_EQ(spawner->Cubes.size(), before);
  for (auto& c : spawner->Cubes) {
    EXPECT_EQ(c->yIndex, 12);
    // Row 12 lies at 12 - 6.5 = 5.5: the move changes the transform as well as the index.
    EXPECT_EQ(c->GetTransform().Position().y, 5.5f);
  }
}

TEST_F(SpawnerTest, TheEarliestDefeatIsAtTheFourteenthRowAndEachArrivalAtRow0CallsIt) {
  MakeDefeatScreen();
  // A first row of at least two blocks: both reach row 0 in the same move-down.
  Random::InitState(FindSeed(1, [](const std::vector<Draw>& row) { return row.size() >= 2; }));
  h.Step(1);
  const size_t firstRow = spawner->Cubes.size();
  ASSERT_GE(firstRow, 2u);
  // Rows 2 to 13 make twelve moves and take the first row from 13 to 1, just short of a defeat.
  for (int i = 2; i <= 13; ++i) spawner->SpawnNextGroupCube();
  EXPECT_EQ(DefeatCounter::count, 0);
  spawner->SpawnNextGroupCube();
  EXPECT_EQ(spawner->num, 14);
  EXPECT_EQ(DefeatCounter::count, static_cast<int>(firstRow));
  // The first row goes on to -1 without a call, so only the blocks of the second row, now at 0,
  // add to the count.
  spawner->SpawnNextGroupCube();
  int arrivals = 0;
  for (auto& c : spawner->Cubes) arrivals += c->yIndex == 0;
  EXPECT_EQ(DefeatCounter::count, static_cast<int>(firstRow) + arrivals)
      << "blocks below row 0 move on without a further call";
}

TEST_F(SpawnerTest, GetCubeFindsTheFirstListedBlockOfACell) {
  h.Step(1);
  EventManager::DispatchEvent("放弃");
  // Empties the list, so that the two blocks below are the only ones GetCube can find.
  spawner->Cubes.clear();
  方块* first = MakeBlock(5, 3, 13);
  方块* second = MakeBlock(6, 3, 13);
  EXPECT_EQ(spawner->GetCube(3, 13), first);
  EXPECT_EQ(spawner->GetCube(0, 5), nullptr);
  EXPECT_EQ(spawner->GetCube(3, 14), nullptr);
  first->BeAttacked(100);
  // The killed block leaves the list at once, without waiting for the end of the frame, so the
  // lookup falls through to the second one.
  EXPECT_EQ(spawner->GetCube(3, 13), second);
}

TEST_F(SpawnerTest, LivesSaturateInsteadOfWrapping) {
  EXPECT_EQ(方块生成器::CubeLife(30, INT_MAX, 1, 3, 1, 10, 20.f, 0), INT_MAX);
  EXPECT_EQ(方块生成器::CubeLife(INT_MAX, 0, 1, INT_MAX, 1, 10, 20.f, 0), INT_MAX);
  EXPECT_EQ(方块生成器::CubeLife(1, 0, 1, 3, 0, 10, 20.f, 0), INT_MAX) << "a level of 0 divides by zero";
  EXPECT_EQ(方块生成器::CubeLife(1, 0, 1, 0, 0, 10, 20.f, 0), 0) << "0 / 0 counts as nothing";
  EXPECT_EQ(方块生成器::CubeLife(1, 100, 0, 3, 1, 10, 20.f, 2), 5) << "no balls: the quotient counts as 0";
}

TEST_F(SpawnerTest, WithoutATurretTheRowSpawnsNoBlocksAndSaysSo) {
  h.Step(1);
  Destroy(&turret->GetGameObject());
  // Destroy takes effect at the end of a frame, so the turret is gone only after this step.
  h.Step(1);
  const size_t before = spawner->Cubes.size();
  const uint64_t seed = FindSeed(2, [](const std::vector<Draw>& row) { return !row.empty(); });
  Random::InitState(seed);
  LogCapture log;
  spawner->SpawnNextGroupCube();
  EXPECT_EQ(spawner->Cubes.size(), before);
  EXPECT_THAT(log.Errors(), ::testing::ElementsAre("方块生成器: no turret, the row spawns no blocks"));
  // The row counts although it stayed empty, so the score goes on without a turret.
  EXPECT_EQ(spawner->num, 2);
}

}  // namespace
}  // namespace gameplay_test
