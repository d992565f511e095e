// The block-striking skills: the struck block and its neighbours, the caps of the reaches (also in the
// working record), the skills' silence without a struck block, 裂变's fan and the stacking of two picks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <numbers>

#include "skill_fixture.h"
#include "skills/block_strike/column_strike.h"
#include "skills/block_strike/double_hit.h"
#include "skills/block_strike/fission.h"
#include "skills/block_strike/isolated_block_strike.h"
#include "skills/block_strike/keep_course.h"
#include "skills/block_strike/low_row_strike.h"
#include "skills/block_strike/row_strike.h"
#include "skills/block_strike/splash.h"
#include "skills/block_strike/tough_block_strike.h"
#include "test_names.h"

namespace skills_test {
namespace {

using ::testing::ElementsAre;

using BlockStrikeTest = SkillTest;

// The caps are checked in three places: when two records are added, when picks accumulate on the
// turret, and when a skill joins its own record with the accumulated one.
TEST_F(BlockStrikeTest, RowAndColumnReachesStopAt8And14InPicksAndInTheWorkingRecord) {
  横击Data row;
  row.横击范围 = 5;
  // A copy, so that Add gets a record other than the one it changes. 5 + 5 = 10 is cut to 8, and
  // below 10 + 10 = 20 is cut to 14.
  横击Data more = row;
  row.Add(more);
  EXPECT_EQ(row.横击范围, 8);
  纵打Data column;
  column.纵打范围 = 10;
  纵打Data again = column;
  column.Add(again);
  EXPECT_EQ(column.纵打范围, 14);

  // Two picks of 5 accumulate 8, not 10.
  auto rowData = std::make_shared<横击Data>();
  rowData->横击范围 = 5;
  Take(Item(nullptr, rowData), 2);
  EXPECT_EQ(turret->GetSkillData<横击Data>()->横击范围, 8);

  // Own 5 with an accumulated 5 works with 8: offsets 1..8 along the row are struck, 9 is not. The cells
  // beyond column 8 lie outside the play grid, but GetCube finds any listed block there.
  turret->GetSkillData<横击Data>()->横击范围 = 5;
  std::vector<方块*> cells;
  // cells[i] is column i + 1, so the distance from cells[0] equals the index. A block that is
  // struck loses the ball's attack of 3 and goes from 100 to 97.
  for (int x = 1; x <= 10; ++x) cells.push_back(MakeBlock(100, x, 5));
  横击 rowStrike;
  rowStrike._横击Data.横击范围 = 5;
  rowStrike.SkillBody(Spawn(), Hit(cells[0]));
  for (int x = 2; x <= 9; ++x) EXPECT_EQ(cells[x - 1]->生命值, 97) << "column " << x;
  EXPECT_EQ(cells[9]->生命值, 100) << "column 10 lies 9 away";
  EXPECT_EQ(cells[0]->生命值, 100) << "the struck block's own cell is left out";

  turret->GetSkillData<纵打Data>()->纵打范围 = 10;
  std::vector<方块*> stack;
  // Rows start at 0, so the index is both the row and the distance from the struck block.
  for (int y = 0; y <= 15; ++y) stack.push_back(MakeBlock(100, 2, y));
  纵打 columnStrike;
  columnStrike._纵打Data.纵打范围 = 10;
  columnStrike.SkillBody(Spawn(), Hit(stack[0]));
  EXPECT_EQ(stack[14]->生命值, 97) << "row 14 lies 14 above";
  EXPECT_EQ(stack[15]->生命值, 100) << "row 15 lies 15 above";
}

TEST_F(BlockStrikeTest, AnOwnRecordAboveTheCapIsCappedInTheWorkingRecordToo) {
  std::vector<方块*> cells;
  // Reaches up to 10 cells away, so a reach beyond 8 would show on the blocks after cells[8].
  for (int x = 1; x <= 11; ++x) cells.push_back(MakeBlock(100, x, 5));
  横击 rowStrike;
  rowStrike._横击Data.横击范围 = 20;
  rowStrike.SkillBody(Spawn(), Hit(cells[0]));
  EXPECT_EQ(cells[8]->生命值, 97);
  EXPECT_EQ(cells[9]->生命值, 100) << "the working record holds min(8, 20 + 0)";
  EXPECT_EQ(rowStrike._横击Data.横击范围, 20) << "the own record is not changed";
  EXPECT_EQ(turret->GetSkillData<横击Data>()->横击范围, 0) << "nor the accumulated one";
}

enum class Area { Square, Row, Column };

struct AreaCase {
  Area area;
  int range;
  int struck;
};

class AreaTest : public SkillTest, public ::testing::WithParamInterface<AreaCase> {
 protected:
  /// A 7 x 7 square of blocks of life 100, columns 1..7 and rows 3..9, around (4, 6).
  方块* FillSquare() {
    方块* centre = nullptr;
    for (int x = 1; x <= 7; ++x) {
      for (int y = 3; y <= 9; ++y) {
        方块* cube = MakeBlock(100, x, y);
        if (x == 4 && y == 6) centre = cube;
      }
    }
    return centre;
  }
  // Sets the range on the skill's own record and leaves the accumulated one at 0, so the case's
  // range is the one the skill works with.
  std::shared_ptr<SkillBase> Skill(Area area, int range) {
    switch (area) {
      case Area::Square: {
        auto s = std::make_shared<株连>();
        s->_溅射Data.株连范围 = range;
        return s;
      }
      case Area::Row: {
        auto s = std::make_shared<横击>();
        s->_横击Data.横击范围 = range;
        return s;
      }
      case Area::Column: {
        auto s = std::make_shared<纵打>();
        s->_纵打Data.纵打范围 = range;
        return s;
      }
    }
    // No enumerator gets here; the return closes the path a switch without a default leaves open.
    return nullptr;
  }
  // Counts blocks that lost exactly one attack of 3. A block struck twice would stand at 94 and
  // drop out of the count, so double strikes show up too.
  int Struck() const {
    int n = 0;
    for (const auto& cube : spawner->Cubes) n += cube->生命值 == 97;
    return n;
  }
};

TEST_P(AreaTest, TheAreaSkillsStrikeTheirCellsWithTheFullAttackAndARangeOf0OrLessNone) {
  const AreaCase& c = GetParam();
  方块* centre = FillSquare();
  // The skill is called directly, without a collision, so the damage counted comes from the skill
  // alone.
  Skill(c.area, c.range)->SkillBody(Spawn(), Hit(centre));
  EXPECT_EQ(Struck(), c.struck);
  EXPECT_EQ(centre->生命值, 100);
  EXPECT_EQ(spawner->上一轮伤害, 3 * c.struck) << "every struck block counts the ball's attack";
}

INSTANTIATE_TEST_SUITE_P(Ranges, AreaTest,
                         ::testing::Values(AreaCase{Area::Square, 1, 8}, AreaCase{Area::Square, 2, 24},
                                           AreaCase{Area::Square, 0, 0}, AreaCase{Area::Square, -1, 0},
                                           AreaCase{Area::Square, INT_MAX, 48}, AreaCase{Area::Row, 1, 2},
                                           AreaCase{Area::Row, 2, 4}, AreaCase{Area::Row, 0, 0},
                                           AreaCase{Area::Column, 1, 2}, AreaCase{Area::Column, 2, 4},
                                           AreaCase{Area::Column, 0, 0}, AreaCase{Area::Column, -5, 0}),
                         [](const ::testing::TestParamInfo<AreaCase>& tp) {
                           const char* area = tp.param.area == Area::Square ? "Square"
                                              : tp.param.area == Area::Row  ? "Row"
                                                                            : "Column";
                           return area + std::string("Range") + test_names::Int(tp.param.range);
                         });

TEST_F(BlockStrikeTest, AtTheKillTimingTheDeadBlocksCellStillMarksTheCentre) {
  MakeBlock(100, 3, 5);
  MakeBlock(100, 5, 7);
  // Its life is already 0, but its cell still serves as the centre. The two blocks touch it
  // diagonally and lose 3 each, which makes the 6 counted.
  方块* dead = MakeBlock(0, 4, 6);
  株连 splash;
  splash._溅射Data.株连范围 = 1;
  splash.SkillBody(Spawn(), Hit(dead));
  EXPECT_EQ(spawner->上一轮伤害, 6);
}

TEST_F(BlockStrikeTest, TwoPicksFireTwoCopiesEachWithTheRangeBothPicksAccumulated) {
  // Own range 0, item data 1: one pick strikes the neighbours once with range 1, two picks strike every
  // cell of range 2 twice.
  auto skill = std::make_shared<株连>();
  skill->技能触发时机 = 技能触发时机::命中时触发;
  auto data = std::make_shared<株连Data>();
  data->株连范围 = 1;
  auto item = Item(skill, data);
  // With an attack of 1 the life a block loses equals the number of times it was struck.
  turret->小球属性.攻击力 = 1;
  // Blocks in columns 2..6 and rows 7..9; the ball comes from below into the centre (4, 7) at (-0.5, 0.5).
  auto lossesAfterOneHit = [&] {
    std::vector<方块*> field;
    // The blocks are stored column by column, three rows each, so index 6 is column 4, row 7: the
    // centre.
    for (int x = 2; x <= 6; ++x) {
      for (int y = 7; y <= 9; ++y) field.push_back(MakeBlock(100, x, y));
    }
    Spawn({-0.5f, -0.2f, 0}, {0, 1});
    h.Step(1);
    std::map<int, int> byLoss;  // how many blocks lost each amount, the centre left out
    for (size_t i = 0; i < field.size(); ++i) {
      if (i != 6) ++byLoss[100 - field[i]->生命值];
    }
    EXPECT_EQ(field[6]->生命值, 99) << "the centre takes the ball's own hit only";
    // Ends the round before the next call builds the same field again; the picks taken so far
    // stay.
    EventManager::DispatchEvent("放弃");
    h.Step(1);
    return byLoss;
  };
  Take(item);
  EXPECT_EQ(turret->GetSkillData<株连Data>()->株连范围, 1);
  // Range 1 covers columns 3 to 5 and rows 6 to 8. The field has nothing in row 6, which leaves 6
  // blocks less the centre = 5 struck and 9 untouched.
  EXPECT_EQ(lossesAfterOneHit(), (std::map<int, int>{{0, 9}, {1, 5}}));
  Take(item);
  EXPECT_EQ(turret->GetSkillData<株连Data>()->株连范围, 2);
  // Range 2 covers the whole field of 15 less the centre, and both copies strike it, so all 14
  // blocks lose 2.
  EXPECT_EQ(lossesAfterOneHit(), (std::map<int, int>{{2, 14}}));
}

struct DoubleHitCase {
  int life;
  int lifeAfter;  // for a block that survives; 0 for one that died (it is gone after the frame)
  int damageCounted;
  int killFirings;
};

class DoubleHitTest : public SkillTest, public ::testing::WithParamInterface<DoubleHitCase> {};

TEST_P(DoubleHitTest, TheSecondHitSparesABlockTheBallKilledAndAKillByItBringsOnTheKillSkills) {
  const DoubleHitCase& c = GetParam();
  auto second = std::make_shared<一个顶俩>();
  second->技能触发时机 = 技能触发时机::命中时触发;
  // Has to stand on the turret before the Spawn below, since a ball takes its skills over when it
  // is spawned.
  turret->小球属性.SkillBases->push_back(second);
  std::shared_ptr<int> kills = CountFirings(技能触发时机::击杀时触发);
  // A Handle rather than a raw pointer: a block that died is gone after the frame, and the handle
  // then tests false instead of dangling.
  Handle<方块> cube = MakeBlock(c.life, 5, 7);  // at (0.5, 0.5); the ball's attack is 3
  Spawn({0.5f, -0.2f, 0}, {0, 1});
  h.Step(1);
  EXPECT_EQ(cube ? cube->生命值 : 0, c.lifeAfter);
  EXPECT_EQ(spawner->上一轮伤害, c.damageCounted);
  EXPECT_EQ(*kills, c.killFirings);
}

INSTANTIATE_TEST_SUITE_P(Lives, DoubleHitTest,
                         ::testing::Values(DoubleHitCase{3, 0, 3, 1},   // the ball's own hit kills
                                           DoubleHitCase{5, 0, 6, 1},   // the second hit kills
                                           DoubleHitCase{7, 1, 6, 0}),  // both hit, none kills
                         [](const ::testing::TestParamInfo<DoubleHitCase>& tp) {
                           return "Life" + test_names::Int(tp.param.life);
                         });

struct LowRowCase {
  int 超出行数;
  int row;
  int lifeAfter;
};

class LowRowTest : public SkillTest, public ::testing::WithParamInterface<LowRowCase> {};

TEST_P(LowRowTest, BlocksInTheRowOrLowerTakeTheShareOfTheAttack) {
  const LowRowCase& c = GetParam();
  方块* cube = MakeBlock(100, 4, c.row);
  专打精锐 skill;
  skill._专打精锐Data.超出行数 = c.超出行数;
  skill._专打精锐Data.额外伤害百分比 = 150;
  skill.SkillBody(Spawn(), Hit(cube));  // trunc(1.5 x 3) = 4
  EXPECT_EQ(cube->生命值, c.lifeAfter);
}

INSTANTIATE_TEST_SUITE_P(Rows, LowRowTest,
                         ::testing::Values(LowRowCase{13, 13, 96}, LowRowCase{13, 1, 96},
                                           LowRowCase{5, 5, 96}, LowRowCase{5, 6, 100}, LowRowCase{0, 1, 100},
                                           LowRowCase{-1, 1, 100}),
                         [](const ::testing::TestParamInfo<LowRowCase>& tp) {
                           return "UpToRow" + test_names::Int(tp.param.超出行数) + "HitInRow" +
                                  test_names::Int(tp.param.row);
                         });

TEST_F(BlockStrikeTest, ToughBlocksBeyondTwiceTheAttackLoseAShareOfTheLifeLeft) {
  // 大于我多少倍 1 + 1 and 造成敌人当前百分比伤害 30 + 20 from the own and the accumulated record.
  turret->GetSkillData<以柔克刚Data>()->大于我多少倍 = 1;
  turret->GetSkillData<以柔克刚Data>()->造成敌人当前百分比伤害 = 20;
  以柔克刚 skill;
  skill._以柔克刚Data.大于我多少倍 = 1;
  skill._以柔克刚Data.造成敌人当前百分比伤害 = 30;
  小球* ball = Spawn({0, 0, 0}, {0, 1}, [](::小球属性& a) { a.攻击力 = 10; });
  // The two lives sit on either side of the threshold 10 x (1 + 1) = 20, which has to be exceeded
  // and not merely reached.
  方块* twenty = MakeBlock(20, 2, 5);
  方块* twentyOne = MakeBlock(21, 6, 5);
  skill.SkillBody(ball, Hit(twenty));
  skill.SkillBody(ball, Hit(twentyOne));
  EXPECT_EQ(twenty->生命值, 20) << "20 is not more than [10 x 2]";
  EXPECT_EQ(twentyOne->生命值, 11) << "trunc([50 x 21] / 100) = 10";
}

struct IsolatedCase {
  int x, y;
  // Cells of the further blocks, as column and row; an empty list leaves the struck block alone on
  // the field.
  std::vector<std::pair<int, int>> others;
  bool extra;
};

class IsolatedTest : public SkillTest, public ::testing::WithParamInterface<IsolatedCase> {};

TEST_P(IsolatedTest, ABlockWithEmptySurroundingCellsTakesTheExtraDamageAndTheEdgeCountsAsEmpty) {
  const IsolatedCase& c = GetParam();
  方块* cube = MakeBlock(100, c.x, c.y);
  for (auto [x, y] : c.others) MakeBlock(100, x, y);
  孤立无援 skill;
  // 200 percent of the attack 3 is 6, so a block that takes the extra damage ends at 94.
  skill._孤立无援Data.额外伤害百分比 = 200;
  skill.SkillBody(Spawn(), Hit(cube));
  EXPECT_EQ(cube->生命值, c.extra ? 94 : 100);
}

INSTANTIATE_TEST_SUITE_P(Cells, IsolatedTest,
                         ::testing::Values(IsolatedCase{1, 5, {}, true}, IsolatedCase{8, 5, {}, true},
                                           IsolatedCase{8, 13, {}, true},
                                           IsolatedCase{1, 5, {{3, 5}, {1, 7}}, true},
                                           IsolatedCase{1, 5, {{2, 6}}, false},
                                           IsolatedCase{8, 5, {{8, 4}}, false},
                                           IsolatedCase{4, 6, {{5, 7}}, false}),
                         [](const ::testing::TestParamInfo<IsolatedCase>& tp) {
                           const IsolatedCase& c = tp.param;
                           std::string name = "At" + test_names::Int(c.x) + "_" + test_names::Int(c.y);
                           if (c.others.empty()) return name + "Alone";
                           for (size_t i = 0; i < c.others.size(); ++i) {
                             name += (i == 0 ? "With" : "And") + test_names::Int(c.others[i].first) + "_" +
                                     test_names::Int(c.others[i].second);
                           }
                           return name;
                         });

TEST_F(BlockStrikeTest, KeepCourseRestoresTheDirectionBeforeABlockButAWallStillTurnsTheBall) {
  小球* ball = Spawn();
  // Differs from the direction handed to Hit below, so the check proves that the skill took over
  // the one from the arguments.
  ball->小球属性.Direction = {0, -1};
  勇往直前 skill;
  skill.SkillBody(ball, Hit(MakeBlock(5, 4, 4), {0.6f, 0.8f}));
  EXPECT_EQ(ball->小球属性.Direction, Vec2(0.6f, 0.8f));

  auto pierce = std::make_shared<勇往直前>();
  pierce->技能触发时机 = 技能触发时机::命中时触发;
  // From here on spawned balls carry the skill, so both balls below have it: one meets a block,
  // the other a wall.
  turret->小球属性.SkillBases->push_back(pierce);
  MakeBlock(3, 5, 7);  // at (0.5, 0.5)
  小球* through = Spawn({0.5f, -0.2f, 0}, {0, 1});
  MakeWall({-2.5f, 0}, {1, 4});  // its face at x = -2
  // The wall sends it back although it carries the skill, since the skill answers to struck
  // blocks.
  小球* turned = Spawn({-1.7f, 0, 0}, {-1, 0});
  h.Step(1);
  EXPECT_EQ(through->小球属性.Direction, Vec2(0, 1));
  EXPECT_EQ(turned->小球属性.Direction, Vec2(1, 0));
}

// n is the working count; degrees lists the expected angles against the parent's direction, one
// for each new ball in spawn order.
struct FanCase {
  int n;
  std::vector<float> degrees;
};

class FissionTest : public SkillTest, public ::testing::WithParamInterface<FanCase> {
 protected:
  /// The angles of the split-off balls against the parent's direction, in spawn order.
  std::vector<float> Fan(小球* parent) {
    std::vector<float> out;
    const Vec2 u = parent->小球属性.Direction;
    for (const auto& ball : turret->小球s) {
      if (ball.Get() == parent) continue;
      const Vec2 v = ball->小球属性.Direction;
      // The difference of two atan2 results lies within 360 degrees of zero, so a single turn
      // either way is enough to bring it into the range above -180 up to 180. A raw -270, for
      // example, becomes 90.
      float a = (std::atan2(v.y, v.x) - std::atan2(u.y, u.x)) * 180.f / std::numbers::pi_v<float>;
      if (a > 180.f) a -= 360.f;
      if (a <= -180.f) a += 360.f;
      out.push_back(a);
    }
    return out;
  }
};

TEST_P(FissionTest, TheBallsSpreadInWholeDegreeStepsAroundTheCurrentDirection) {
  // The accumulated part may be negative: for n = 1 it is -2, and 3 - 2 = 1 ball is split off.
  const FanCase& c = GetParam();
  // Own 3 plus accumulated n - 3.
  turret->GetSkillData<裂变Data>()->裂变个数 = c.n - 3;
  裂变 skill;
  skill._裂变Data.裂变个数 = 3;
  // A diagonal direction, so a fan laid around a fixed axis would miss the expected angles.
  小球* parent = Spawn({1, 2, 0}, Vec2(1, 1).Normalized());
  // Splitting needs no struck block, so it is given a null one.
  skill.SkillBody(parent, Hit(nullptr));
  const std::vector<float> fan = Fan(parent);
  ASSERT_EQ(fan.size(), c.degrees.size());
  for (size_t i = 0; i < fan.size(); ++i) EXPECT_NEAR(fan[i], c.degrees[i], 1e-3f) << "ball " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, FissionTest,
    ::testing::Values(FanCase{7, {-154.5f, -103.5f, -52.5f, -1.5f, 49.5f, 100.5f, 151.5f}}, FanCase{1, {0.f}},
                      FanCase{2, {-90.f, 90.f}}, FanCase{3, {-120.f, 0.f, 120.f}},
                      FanCase{4, {-135.f, -45.f, 45.f, 135.f}}, FanCase{0, {}}, FanCase{-2, {}}),
    [](const ::testing::TestParamInfo<FanCase>& tp) { return "Balls" + test_names::Int(tp.param.n); });

TEST_F(BlockStrikeTest, SplitBallsCarryTheParentsCurrentValuesAndSkillsAndAZeroDirectionStaysZero) {
  auto skill = std::make_shared<裂变>();
  skill->技能触发时机 = 技能触发时机::命中时触发;
  skill->_裂变Data.裂变个数 = 2;
  turret->小球属性.SkillBases->push_back(skill);
  // Adds a second skill to the turret, which is why the children are expected to carry two. The
  // parent's own spawn is counted as well, so the counter is set back to 0 before the split.
  std::shared_ptr<int> spawns = CountFirings(技能触发时机::生成时触发);
  小球* parent = Spawn({1, 2, 0}, {0, 0});
  // Changed after the spawn, so 9 and 4.5 can reach the children only from the parent and not from
  // the turret.
  parent->小球属性.攻击力 = 9;
  parent->小球属性.持续时间 = 4.5f;
  *spawns = 0;
  (*parent->小球属性.SkillBases)[0]->SkillBody(parent, Hit(nullptr));
  ASSERT_EQ(turret->小球s.size(), 3u);
  EXPECT_EQ(*spawns, 2) << "each new ball runs its spawn skills";
  // Index 0 is the parent, spawned first; the two new balls follow it.
  for (size_t i = 1; i < 3; ++i) {
    小球* child = turret->小球s[i].Get();
    EXPECT_EQ(child->小球属性.攻击力, 9);
    EXPECT_EQ(child->小球属性.持续时间, 4.5f);
    EXPECT_EQ(child->小球属性.Direction, Vec2(0, 0));
    EXPECT_EQ(child->GetTransform().Position(), Vec3(1, 2, 0));
    ASSERT_EQ(child->小球属性.SkillBases->size(), 2u);
    EXPECT_NE(dynamic_cast<裂变*>((*child->小球属性.SkillBases)[0].get()), nullptr) << "it splits again";
    // With a shared list, any state a skill keeps for its ball would be mixed between parent and
    // child.
    EXPECT_NE(child->小球属性.SkillBases, parent->小球属性.SkillBases) << "skills of its own";
  }
}

TEST_F(BlockStrikeTest, WithoutAStruckBlockOrADirectionTheListReadersDoNothing) {
  // The ranges and percents set below are above 0, so each of those skills would have something to
  // do if it had a block. Their silence then comes from the arguments and not from a reach or
  // share of 0.
  std::vector<std::shared_ptr<SkillBase>> readers;
  readers.push_back(std::make_shared<一个顶俩>());
  auto low = std::make_shared<专打精锐>();
  low->_专打精锐Data.超出行数 = 13;
  low->_专打精锐Data.额外伤害百分比 = 100;
  readers.push_back(low);
  auto tough = std::make_shared<以柔克刚>();
  tough->_以柔克刚Data.造成敌人当前百分比伤害 = 50;
  readers.push_back(tough);
  auto lonely = std::make_shared<孤立无援>();
  lonely->_孤立无援Data.额外伤害百分比 = 100;
  readers.push_back(lonely);
  auto square = std::make_shared<株连>();
  square->_溅射Data.株连范围 = 2;
  readers.push_back(square);
  auto row = std::make_shared<横击>();
  row->_横击Data.横击范围 = 2;
  readers.push_back(row);
  auto column = std::make_shared<纵打>();
  column->_纵打Data.纵打范围 = 2;
  readers.push_back(column);
  readers.push_back(std::make_shared<勇往直前>());

  // A field of nine blocks gives a wrongly guessed cell something to hit, so a strike without a
  // struck block would show.
  for (int x = 3; x <= 5; ++x) {
    for (int y = 5; y <= 7; ++y) MakeBlock(50, x, y);
  }
  小球* ball = Spawn();
  ball->小球属性.Direction = {0, -1};
  const SkillArgs empty;
  // Holds two values, but of types other than a block and a direction. The skills have to check
  // the kind of an argument and not just how many there are.
  const SkillArgs wrongKinds{3, std::string("not a direction")};
  for (const auto& skill : readers) {
    skill->SkillBody(ball, empty);
    skill->SkillBody(ball, wrongKinds);
  }
  for (const auto& cube : spawner->Cubes) EXPECT_EQ(cube->生命值, 50);
  // The skill that restores the direction must leave the present one alone when no direction is
  // handed to it.
  EXPECT_EQ(ball->小球属性.Direction, Vec2(0, -1));
}

}  // namespace
}  // namespace skills_test
