// The attribute skills: their formulas on cases computed by hand, the floors of the working record, the
// private state of a ball's copies, the speed-up loop bound to its ball, and saturation in a long stack of
// picks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "engine/loop/task.h"
#include "skill_fixture.h"
#include "skills/attribute/attack_growth.h"
#include "skills/attribute/attack_per_second.h"
#include "skills/attribute/crowd_attack.h"
#include "skills/attribute/five_charges.h"
#include "skills/attribute/flight_extension.h"
#include "skills/attribute/follow_on.h"
#include "skills/attribute/lead_ball.h"
#include "skills/attribute/legacy.h"
#include "skills/attribute/lone_ball.h"
#include "skills/attribute/slow_start.h"
#include "skills/attribute/speed_growth.h"
#include "skills/attribute/speed_to_attack.h"
#include "test_names.h"

namespace skills_test {
namespace {

using ::testing::ElementsAre;

using AttributeSkillTest = SkillTest;

// Overwrites the values of one ball after its spawn. The turret's attributes, from which later
// balls start, stay as they are.
void SetAttributes(小球* ball, int attack, int speed, float duration) {
  ball->小球属性.攻击力 = attack;
  ball->小球属性.速度 = speed;
  ball->小球属性.持续时间 = duration;
}

// One firing of the skill. anotherLives decides whether the raise or the cut applies; in each row
// below the percent that does not apply is 0.
struct LeadCase {
  int 增伤百分比;
  int 减伤百分比;  // the own record's; the accumulated one holds 0
  int attack;
  bool anotherLives;
  int after;
};

class LeadBallTest : public SkillTest, public ::testing::WithParamInterface<LeadCase> {};

TEST_P(LeadBallTest, AloneTheBallGainsWithOthersItLosesButKeepsAtLeast1) {
  const LeadCase& c = GetParam();
  if (c.anotherLives) Spawn();
  // An unlisted ball is not among the live balls, which is the state in which a spawn skill finds
  // its own ball. The Spawn above is therefore what makes another ball live.
  小球* ball = Unlisted([&](::小球属性& a) { a.攻击力 = c.attack; });
  众星捧月 skill;
  skill._众星捧月Data.增伤百分比 = c.增伤百分比;
  skill._众星捧月Data.减伤百分比 = c.减伤百分比;
  skill.SkillBody(ball, {});
  EXPECT_EQ(ball->小球属性.攻击力, c.after);
}

INSTANTIATE_TEST_SUITE_P(Attacks, LeadBallTest,
                         ::testing::Values(LeadCase{0, 90, 7, true,
                                                    1},  // 0.70000017 truncates to 0, lifted to 1
                                           LeadCase{0, 30, 10, true, 7},    //
                                           LeadCase{50, 0, 7, false, 10},   // the first ball of a volley
                                           LeadCase{0, -50, 7, true, 7},    // the merged cut is floored at 0
                                           LeadCase{-200, 0, 7, false, -7}  // the raise has no floor
                                           ),
                         [](const ::testing::TestParamInfo<LeadCase>& tp) {
                           const LeadCase& c = tp.param;
                           return "Attack" + test_names::Int(c.attack) +
                                  (c.anotherLives ? "Cut" + test_names::Int(c.减伤百分比) + "WithAnotherBall"
                                                  : "Raise" + test_names::Int(c.增伤百分比) + "Alone");
                         });

TEST_F(AttributeSkillTest, TheFirstBallOfAVolleyGetsTheRaiseAndTheNextOneTheCut) {
  auto skill = std::make_shared<众星捧月>();
  skill->_众星捧月Data.增伤百分比 = 50;
  skill->_众星捧月Data.减伤百分比 = 30;
  // The data record is left at its defaults, so the pick adds 0 to the accumulated record and the
  // percents come from the skill's own record alone.
  auto data = std::make_shared<众星捧月Data>();
  Take(Item(skill, data));
  // Both balls start from the turret's 10: the first gets 10 x 1.5 = 15, the second finds the
  // first alive and gets 10 x 0.7 = 7, not a cut of the 15.
  turret->小球属性.攻击力 = 10;
  EXPECT_EQ(Spawn()->小球属性.攻击力, 15);
  EXPECT_EQ(Spawn()->小球属性.攻击力, 7);
  EXPECT_EQ(skill->_众星捧月Data.减伤百分比, 30) << "the item's skill is a master that never changes";
  EXPECT_EQ(turret->GetSkillData<众星捧月Data>()->减伤百分比, 0) << "nor does the accumulated record";
}

TEST_F(AttributeSkillTest, LoneBallMultipliesWhileAloneAndDividesWhenASecondBallJoins) {
  turret->GetSkillData<单枪匹马Data>()->属性倍数 = 2;
  // The object remembers whether it has multiplied, so all three firings must go through the same
  // one. Its own factor 1 and the accumulated 2 add up to 3.
  单枪匹马 skill;
  skill._单枪匹马Data.属性倍数 = 1;  // works with 3
  小球* ball = Spawn();
  SetAttributes(ball, 7, 5, 20);
  skill.SkillBody(ball, {});
  EXPECT_EQ(ball->小球属性.攻击力, 21);
  EXPECT_EQ(ball->小球属性.速度, 15);
  EXPECT_EQ(ball->小球属性.持续时间, 60.f);
  skill.SkillBody(ball, {});
  EXPECT_EQ(ball->小球属性.攻击力, 21) << "applied once while alone";
  // The new ball ends the solitude, but the values change back only at the next firing, which
  // divides by 3.
  Spawn();
  skill.SkillBody(ball, {});
  EXPECT_EQ(ball->小球属性.攻击力, 7);
  EXPECT_EQ(ball->小球属性.速度, 5);
  EXPECT_EQ(ball->小球属性.持续时间, 20.f);

  // The values are divided as they stand: 21 raised to 25 meanwhile falls to 8.
  EventManager::DispatchEvent("放弃");
  // After this step no earlier ball is live any more, so the next one spawned is alone again.
  h.Step(1);
  小球* alone = Spawn();
  SetAttributes(alone, 7, 5, 20);
  // A new object is needed because the first one has already multiplied and divided. The
  // accumulated 2 still holds, so the factor is 3 again: 7 becomes 21, is set to 25, and 25 / 3 is
  // truncated to 8.
  单枪匹马 fresh;
  fresh._单枪匹马Data.属性倍数 = 1;
  fresh.SkillBody(alone, {});
  alone->小球属性.攻击力 = 25;
  Spawn();
  fresh.SkillBody(alone, {});
  EXPECT_EQ(alone->小球属性.攻击力, 8);
}

class LoneBallFactorTest : public SkillTest, public ::testing::WithParamInterface<int> {};

TEST_P(LoneBallFactorTest, AWorkingFactorBelow1DoesNothingAlone) {
  单枪匹马 skill;
  // The accumulated record holds 0 here, so the parameter itself is the working factor.
  skill._单枪匹马Data.属性倍数 = GetParam();
  小球* ball = Spawn();
  SetAttributes(ball, 7, 5, 20);
  skill.SkillBody(ball, {});
  // The second ball brings on the case that divides. A factor of 0 taken at face value would first
  // wipe the values out and then be the divisor.
  Spawn();
  skill.SkillBody(ball, {});
  EXPECT_EQ(ball->小球属性.攻击力, 7);
  EXPECT_EQ(ball->小球属性.速度, 5);
  EXPECT_EQ(ball->小球属性.持续时间, 20.f);
}

INSTANTIATE_TEST_SUITE_P(Factors, LoneBallFactorTest, ::testing::Values(0, -1, INT_MIN),
                         [](const ::testing::TestParamInfo<int>& tp) {
                           return "Factor" + test_names::Int(tp.param);
                         });

TEST_F(AttributeSkillTest, SpeedToAttackAddsTheShareOfTheSpeedToTheBaseTakenAtTheFirstNonZeroAttack) {
  // The base is kept in the skill object at the first firing that finds a non-zero attack. Here it
  // is 5: 5 + 50% of 10 gives 10, and with speed 20 it is 5 + 10 = 15.
  唯快不破 skill;
  skill._唯快不破Data.速度转伤害伤百分比 = 50;
  小球* ball = Spawn();
  SetAttributes(ball, 5, 10, 20);
  skill.SkillBody(ball, {});
  EXPECT_EQ(ball->小球属性.攻击力, 10);
  ball->小球属性.速度 = 20;
  skill.SkillBody(ball, {});
  EXPECT_EQ(ball->小球属性.攻击力, 15) << "from the base 5, not from 10";

  // A separate object, because the first one already holds a base.
  唯快不破 late;
  late._唯快不破Data.速度转伤害伤百分比 = 50;
  小球* weak = Spawn();
  SetAttributes(weak, 0, 10, 20);
  late.SkillBody(weak, {});
  EXPECT_EQ(weak->小球属性.攻击力, 5) << "no base yet: 0 + 5";
  late.SkillBody(weak, {});
  EXPECT_EQ(weak->小球属性.攻击力, 10) << "the base is the 5 found at the second firing";
}

// One firing of a growth skill; the attack tests and the speed tests share this type, each reading
// before and after as its own attribute.
struct PercentCase {
  int percent;
  int before;
  int after;
};

std::string PercentCaseName(const ::testing::TestParamInfo<PercentCase>& tp) {
  return "Percent" + test_names::Int(tp.param.percent) + "On" + test_names::Int(tp.param.before);
}

class AttackGrowthTest : public SkillTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(AttackGrowthTest, TheAttackGrowsByThePercentTruncated) {
  愈战愈勇 skill;
  skill._愈战愈勇Data.增伤百分比 = GetParam().percent;
  小球* ball = Spawn({0, 0, 0}, {0, 1}, [&](::小球属性& a) { a.攻击力 = GetParam().before; });
  skill.SkillBody(ball, {});
  EXPECT_EQ(ball->小球属性.攻击力, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Percents, AttackGrowthTest,
                         ::testing::Values(PercentCase{10, 25, 27}, PercentCase{35, 3, 4},
                                           PercentCase{10, 3, 3}, PercentCase{100, INT_MAX, INT_MAX},
                                           PercentCase{-300, INT_MAX, INT_MIN}),
                         PercentCaseName);

class SpeedGrowthTest : public SkillTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(SpeedGrowthTest, TheSpeedGrowsByThePercentAndAtLeastBy1) {
  神速迅疾 skill;
  skill._神速迅疾Data.加速百分比 = GetParam().percent;
  小球* ball = Spawn({0, 0, 0}, {0, 1}, [&](::小球属性& a) { a.速度 = GetParam().before; });
  skill.SkillBody(ball, {});
  EXPECT_EQ(ball->小球属性.速度, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Percents, SpeedGrowthTest,
                         ::testing::Values(PercentCase{5, 10, 11}, PercentCase{25, 40, 50},
                                           PercentCase{0, 10, 11}, PercentCase{100, INT_MAX, INT_MAX}),
                         PercentCaseName);

TEST_F(AttributeSkillTest, FlightExtensionAddsItsValueToTheDuration) {
  续命斩杀 skill;
  skill._续命斩杀Data.延时值 = 3;
  // Own 3 and accumulated 2 work together as 5, added to the spawn duration of 20.
  turret->GetSkillData<续命斩杀Data>()->延时值 = 2;
  小球* ball = Spawn();
  skill.SkillBody(ball, {});
  EXPECT_EQ(ball->小球属性.持续时间, 25.f);
}

class SlowStartTest : public SkillTest {
 protected:
  // Frames of 0.1 s: every 100 ms wait of the loop ends at the next frame.
  SlowStartTest() : SkillTest(0.1f) {}
};

struct SlowCase {
  int 减速百分比;
  int speed;
  int after;
};

class SlowStartCutTest : public SlowStartTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowStartCutTest, TheCutKeepsAtLeast1AndAMergedNegativeCutIsFlooredAt0) {
  缓蓄迅驰 skill;
  skill._缓蓄迅驰Data.减速百分比 = GetParam().减速百分比;
  小球* ball = Spawn({0, 0, 0}, {0, 1}, [&](::小球属性& a) { a.速度 = GetParam().speed; });
  skill.SkillBody(ball, {});
  EXPECT_EQ(ball->小球属性.速度, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cuts, SlowStartCutTest,
                         ::testing::Values(SlowCase{50, 10, 5}, SlowCase{100, 10, 1}, SlowCase{150, 10, 1},
                                           SlowCase{-100, 10, 10}),
                         [](const ::testing::TestParamInfo<SlowCase>& tp) {
                           return "Cut" + test_names::Int(tp.param.减速百分比) + "OnSpeed" +
                                  test_names::Int(tp.param.speed);
                         });

TEST_F(SlowStartTest, TheFirstRaiseComesAfterNineWaitsThenEveryTenAndTheLoopEndsWithTheFlight) {
  缓蓄迅驰 skill;
  skill._缓蓄迅驰Data.减速百分比 = 50;
  skill._缓蓄迅驰Data.每秒增速百分比 = 10;
  小球* ball = Spawn();
  // The checks compare with this baseline, so tasks already waiting for other reasons do not
  // disturb them.
  const size_t waitingBefore = Tasks::Waiting();
  // The cut from 10 to 5 and the first pass of the loop run before this call returns. That pass
  // already counts towards the ten, which is why the first raise needs nine waits and the next one
  // ten.
  skill.SkillBody(ball, {});
  EXPECT_EQ(ball->小球属性.速度, 5);
  EXPECT_EQ(Tasks::Waiting(), waitingBefore + 1) << "the loop waits after its first pass";
  h.Step(8);
  EXPECT_EQ(ball->小球属性.速度, 5);
  h.Step(1);
  EXPECT_EQ(ball->小球属性.速度, 6) << "trunc(0.1 x 5) is 0, lifted to 1";
  h.Step(9);
  EXPECT_EQ(ball->小球属性.速度, 6);
  h.Step(1);
  EXPECT_EQ(ball->小球属性.速度, 7);

  EventManager::DispatchEvent("放弃");  // back to the pool
  // Once the waiting count is back at the baseline, no loop is left that could go on raising the
  // speed of a pooled ball.
  h.Step(2);
  EXPECT_EQ(Tasks::Waiting(), waitingBefore) << "the first pass that finds the ball inactive ends the loop";
  EXPECT_EQ(ball->小球属性.速度, 7);
}

TEST_F(AttributeSkillTest, CrowdAttackAddsItsShareForEveryLiveBallToTheBase) {
  聚沙成塔 skill;
  skill._聚沙成塔Data.加成比例 = 100;
  turret->GetSkillData<聚沙成塔Data>()->加成比例 = 50;
  小球* ball = Spawn();
  Spawn();
  Spawn();
  skill.SkillBody(ball, {});
  EXPECT_EQ(ball->小球属性.攻击力, 3 + 4) << "trunc(450 / 100)";
  turret->小球s.RemoveIf([ball](const Handle<小球>& b) { return b.Get() != ball; });
  skill.SkillBody(ball, {});
  EXPECT_EQ(ball->小球属性.攻击力, 3 + 1) << "from the base taken at the first firing";
}

TEST_F(AttributeSkillTest, FollowOnAddsTheShareOfTheNewestOtherBallAndWholeUnitsOfItsDuration) {
  芝麻开花 skill;
  skill._芝麻开花Data.前一个小球属性百分比 = 30;
  // Unlisted, so the skill finds no live ball to take a share from, not even this one.
  小球* alone = Unlisted();
  skill.SkillBody(alone, {});
  EXPECT_EQ(alone->小球属性.攻击力, 3) << "no live ball: nothing";
  EXPECT_EQ(alone->小球属性.持续时间, 20.f);

  // The older ball's 100s would add 30 to each value, so reading the wrong end of the list would
  // show at once. From the newest come 3, trunc(2.1) = 2 and trunc(3.75) = 3.
  SetAttributes(Spawn(), 100, 100, 100);
  SetAttributes(Spawn(), 10, 7, 12.5f);  // the newest
  小球* ball = Unlisted();
  skill.SkillBody(ball, {});
  EXPECT_EQ(ball->小球属性.攻击力, 3 + 3);
  EXPECT_EQ(ball->小球属性.速度, 10 + 2);
  EXPECT_EQ(ball->小球属性.持续时间, 20.f + 3.f) << "trunc(3.75)";
}

TEST_F(AttributeSkillTest, LegacyGivesTheDyingBallsAttributesToEveryRemainingBall) {
  小球* first = Spawn();
  小球* second = Spawn();
  小球* dying = Spawn();
  auto skill = std::make_shared<薪火相传>();
  skill->技能触发时机 = 技能触发时机::消亡时触发;
  // With 1 the heirs receive the attributes whole, 4 and 6, and not a hundredth of them.
  skill->_薪火相传Data.属性百分比 = 1;
  // Pushed onto this ball's own list, so the death of another ball would pass nothing on.
  dying->小球属性.SkillBases->push_back(skill);
  SetAttributes(dying, 4, 6, -15.5f);  // below -15: it dies in its next update
  h.Step(1);
  ASSERT_FALSE(dying->GetGameObject().ActiveSelf());
  for (小球* heir : {first, second}) {
    EXPECT_EQ(heir->小球属性.攻击力, 3 + 4);
    EXPECT_EQ(heir->小球属性.速度, 10 + 6);
    // 20 - 15.5 is 4.5; the tolerance leaves room for the flight time the heirs spend during the
    // step.
    EXPECT_NEAR(heir->小球属性.持续时间, 20.f - 15.5f, 0.2f) << "its spent duration too";
  }
  EXPECT_EQ(dying->小球属性.攻击力, 4) << "the dying ball has left the live balls";
}

TEST_F(AttributeSkillTest, FiveChargesActOnTheFirstFiveFiringsOfEachBall) {
  auto skill = std::make_shared<闪电五连>();
  skill->技能触发时机 = 技能触发时机::命中时触发;
  skill->_闪电五连Data.属性百分比 = 20;
  // Placed on the turret, so balls spawned from here on carry copies, each with its own count of
  // charges.
  turret->小球属性.SkillBases->push_back(skill);
  // Fires the ball's own copy at index 0; firing the object held in skill would use the charges of
  // the original instead.
  auto fire = [](小球* ball) { (*ball->小球属性.SkillBases)[0]->SkillBody(ball, {}); };
  小球* ball = Spawn({0, 0, 0}, {0, 1}, [](::小球属性& a) { a.攻击力 = 10; });
  fire(ball);
  EXPECT_EQ(ball->小球属性.攻击力, 22) << "10 + trunc(1.2 x 10)";
  EXPECT_EQ(ball->小球属性.速度, 22);
  std::vector<int> attacks;  // firings 2 to 6
  for (int i = 0; i < 5; ++i) {
    fire(ball);
    attacks.push_back(ball->小球属性.攻击力);
  }
  // Each firing adds trunc(1.2 x attack): 22 + 26 = 48, 48 + 57 = 105, 105 + 126 = 231, 231 + 277
  // = 508.
  EXPECT_THAT(attacks, ElementsAre(48, 105, 231, 508, 508)) << "the sixth firing does nothing";
  EXPECT_EQ(Spawn()->小球属性.攻击力, 3);
  // The first ball's charges are spent, yet this one still gains trunc(1.2 x 3) = 3.
  fire(turret->小球s.back().Get());
  EXPECT_EQ(turret->小球s.back()->小球属性.攻击力, 3 + 3) << "every ball has charges of its own";
}

class AttackPerSecondTest : public SkillTest {
 protected:
  AttackPerSecondTest() : SkillTest(0.02f) {}
};

TEST_F(AttackPerSecondTest, ASteadyFrameOf20MsRaisesOnFrames1_53And105) {
  auto skill = std::make_shared<韬光养晦>();
  skill->技能触发时机 = 技能触发时机::刷新时触发;
  skill->_韬光养晦Data.攻击力增加百分比 = 100;
  turret->小球属性.SkillBases->push_back(skill);
  小球* ball = Spawn();
  std::vector<int> raises;
  // Read before the first step, so that a raise on frame 1 is noticed.
  int attack = ball->小球属性.攻击力;
  for (int frame = 1; frame <= 120; ++frame) {
    h.Step(1);
    if (ball->小球属性.攻击力 != attack) raises.push_back(frame);
    attack = ball->小球属性.攻击力;
  }
  EXPECT_THAT(raises, ElementsAre(1, 53, 105));
  // Three raises of 100 percent double the attack three times: 3, 6, 12, 24.
  EXPECT_EQ(attack, 24);
}

TEST_F(AttributeSkillTest, ABallStackedWithManyPicksSaturatesAndStaysDefined) {
  auto charges = std::make_shared<闪电五连>();
  // Fires at spawn, so the attack is saturated before the first hit; the two growth skills below
  // fire at hits and then work on values already at the limit.
  charges->技能触发时机 = 技能触发时机::生成时触发;
  auto growth = std::make_shared<愈战愈勇>();
  growth->技能触发时机 = 技能触发时机::命中时触发;
  auto growthData = std::make_shared<愈战愈勇Data>();
  growthData->增伤百分比 = 1000;
  auto speed = std::make_shared<神速迅疾>();
  speed->技能触发时机 = 技能触发时机::命中时触发;
  auto speedData = std::make_shared<神速迅疾Data>();
  speedData->加速百分比 = 1000;
  for (int i = 0; i < 40; ++i) {
    Take(Item(charges, std::make_shared<闪电五连Data>()));
    Take(Item(growth, growthData));
    Take(Item(speed, speedData));
  }
  // Forty picks of 1000 add up, and the record shared by all the picks is not changed by being
  // taken.
  EXPECT_EQ(turret->GetSkillData<愈战愈勇Data>()->增伤百分比, 40000);
  MakeBlock(INT_MAX, 5, 7);
  MakeBlock(INT_MIN + 1, 5, 0);
  // The walls close the path above and below, so the ball can return to the blocks during the 30
  // frames.
  MakeWall({0, 9}, {20, 1});
  MakeWall({0, -9}, {20, 1});
  小球* ball = Spawn({0.5f, -0.2f, 0}, {0, 1});
  // Each of the forty copies spends a charge at spawn. The thirtieth doubling would give 3 x 2^30
  // = 3221225472, above INT_MAX, so the remaining ones have to hold the limit.
  EXPECT_EQ(ball->小球属性.攻击力, INT_MAX) << "3 doubled forty times";
  EXPECT_EQ(ball->小球属性.速度, INT_MAX);
  h.Step(30);
  EXPECT_EQ(ball->小球属性.攻击力, INT_MAX);
  EXPECT_EQ(ball->小球属性.速度, INT_MAX);
  EXPECT_GE(spawner->上一轮伤害, 0) << "the damage count saturates instead of wrapping";
}

}  // namespace
}  // namespace skills_test
