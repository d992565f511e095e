// 炮台: levels and experience, the damage figure, the volley's timing and its end, and SpawnBall.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "gameplay_fixture.h"
#include "test_names.h"
#include "ui/choose_ui.h"
#include "ui/transition_ui.h"

namespace gameplay_test {
namespace {

using ::testing::ElementsAre;

class TurretTest : public GameplayTest {
 protected:
  /// A turret with the labels and the bar of the content.
  炮台* TurretWithLabels() {
    auto* canvas = CreateGameObject("Canvas");
    auto* level = CreateGameObject("LevelText", &canvas->GetTransform())->AddComponent<Text>();
    level->text = "LV:?";
    auto* damage = CreateGameObject("伤害值", &canvas->GetTransform())->AddComponent<Text>();
    auto* bar = CreateGameObject("ExpBar", &canvas->GetTransform())->AddComponent<Image>();
    // A half-full bar is a marker: a test can tell a bar nobody touched from one refreshed to 0.
    bar->fillAmount = 0.5f;
    // MakeTurret runs this callback inside its wake batch, so the labels are in place when the
    // turret wakes and writes its damage figure.
    return MakeTurret({0, -7.4f, 0}, [&](炮台& t) {
      t.LevelText = level;
      t.伤害值 = damage;
      t.ExpBar = bar;
    });
  }
  int LiveBalls(const 炮台& t) { return static_cast<int>(t.小球s.size()); }
};

TEST_F(TurretTest, NextLevelExpFollowsTheSinglePrecisionFormula) {
  const std::vector<std::pair<int, int>> table = {
      {1, 1},     {2, 4},     {3, 11},     {4, 24},     {5, 44},      {6, 76},       {7, 122},
      {8, 185},   {9, 270},   {10, 379},   {11, 518},   {12, 690},    {13, 899},     {14, 1152},
      {15, 1452}, {20, 3846}, {30, 15445}, {50, 90509}, {63, 202119}, {100, 1011000}};
  炮台* turret = MakeTurret();
  EXPECT_EQ(turret->Level, 1) << "the turret takes its first level when it wakes";
  // One turret climbs through the whole table, and LevelUp only goes up, so the rows must stay in
  // ascending order. From 15 to 20 it takes five calls.
  for (const auto& [level, exp] : table) {
    while (turret->Level < level) turret->LevelUp();
    EXPECT_EQ(turret->NextLevelExp, exp) << "level " << level;
  }
}

TEST_F(TurretTest, LevelsSaturateInsteadOfOverflowing) {
  // The level is set before the wake, and waking takes one level, so INT_MAX - 1 becomes INT_MAX
  // without any call here.
  炮台* turret = MakeTurret({0, 0, 0}, [](炮台& t) { t.Level = INT_MAX - 1; });
  EXPECT_EQ(turret->Level, INT_MAX);
  EXPECT_EQ(turret->NextLevelExp, INT_MAX);
  turret->LevelUp();
  EXPECT_EQ(turret->Level, INT_MAX);

  炮台* fresh = MakeTurret();
  // Two grants of INT_MAX add up to more than an int holds. The checks below name no exact level,
  // only that the remainder stays at or above 0 and below the next level's price.
  fresh->AddExp(INT_MAX);
  fresh->AddExp(INT_MAX);
  EXPECT_GE(fresh->NowExp, 0);
  EXPECT_LT(fresh->NowExp, fresh->NextLevelExp);
  // The level taken at the wake earns no choice, so the pending count is one less than the level.
  EXPECT_EQ(fresh->缓存等级, fresh->Level - 1);
}

// Experience given to a fresh level 1 turret, then the level, the remainder and the pending
// choices it must lead to.
struct ExpCase {
  int exp;
  int level;
  int nowExp;
  int pending;
};

class TurretExpTest : public TurretTest, public ::testing::WithParamInterface<ExpCase> {};

TEST_P(TurretExpTest, AKillRaisesEveryLevelItPaysForAndShowsTheRemainder) {
  const ExpCase c = GetParam();
  炮台* turret = TurretWithLabels();
  turret->AddExp(c.exp);
  EXPECT_EQ(turret->Level, c.level);
  EXPECT_EQ(turret->NowExp, c.nowExp);
  EXPECT_EQ(turret->缓存等级, c.pending);
  EXPECT_EQ(turret->LevelText->text, "LV:" + std::to_string(c.level));
  // Thirteen frames at 1/60 s are about 0.217 s, one frame more than the tween's twelve.
  h.Step(13);  // the 0.2 s fill tween
  // The bar shows the remainder over the price of the next level: for 20 experience that is 4 /
  // 24, about 0.167.
  EXPECT_FLOAT_EQ(turret->ExpBar->fillAmount,
                  static_cast<float>(c.nowExp) / static_cast<float>(turret->NextLevelExp));
}

INSTANTIATE_TEST_SUITE_P(Kills, TurretExpTest,
                         ::testing::Values(ExpCase{0, 1, 0, 0},    // no level: text and bar still refresh
                                           ExpCase{1, 2, 0, 1},    // exactly the missing experience
                                           ExpCase{5, 3, 0, 2},    // a first kill of life 5: levels 2 and 3
                                           ExpCase{20, 4, 4, 3}),  // 1 + 4 + 11, then 4 of 24
                         [](const ::testing::TestParamInfo<ExpCase>& tp) {
                           return "Exp" + test_names::Int(tp.param.exp);
                         });

TEST_F(TurretTest, TheFirstLevelPopsTheTextButLeavesTextAndBarAsAuthored) {
  炮台* turret = TurretWithLabels();
  Transform& text = turret->LevelText->GetTransform();
  // Six frames are 0.1 s, when the pop is at its largest. The 19 that follow bring the total to 25
  // frames, about 0.42 s, by which time the scale is back at 1.
  h.Step(6);
  EXPECT_NEAR(text.LocalScale().x, 1.2f, 1e-4f);
  h.Step(19);
  EXPECT_NEAR(text.LocalScale().x, 1.f, 1e-4f);
  // The level taken at the wake does not refresh the text or the bar, whereas AddExp does so even
  // for 0 experience.
  EXPECT_EQ(turret->LevelText->text, "LV:?");
  EXPECT_FLOAT_EQ(turret->ExpBar->fillAmount, 0.5f);
  EXPECT_EQ(turret->伤害值->text, "3") << "the damage figure is computed when the turret wakes";
}

TEST_F(TurretTest, TheDamageFigureChangesOnlyWhenRecomputedAndSaturates) {
  炮台* turret = TurretWithLabels();
  // Writing the fields leaves AllDamage at the 1 * 3 computed at the wake. Only the recomputation
  // turns it into 4 * 7 = 28.
  turret->小球个数 = 4;
  turret->小球属性.攻击力 = 7;
  EXPECT_EQ(turret->AllDamage, 3);
  turret->重新计算攻击力();
  EXPECT_EQ(turret->AllDamage, 28);
  EXPECT_EQ(turret->伤害值->text, "28");
  // Four balls times INT_MAX does not fit an int, so the figure must stop at INT_MAX rather than
  // wrap.
  turret->小球属性.攻击力 = INT_MAX;
  turret->重新计算攻击力();
  EXPECT_EQ(turret->AllDamage, INT_MAX);
}

TEST_F(TurretTest, TheTransitionUncoversThePlayfieldWhenTheTurretWakes) {
  // The transition has to exist before the turret is made, because it is the turret's wake that
  // starts the mask moving.
  auto* transition = CreateGameObject("转场UI")->AddComponent<转场UI>();
  auto* mask = CreateGameObject("Mask", &transition->GetTransform())->AddComponent<RectTransform>();
  transition->Mask = mask;
  transition->time = 0.5f;
  MakeTurret();
  // Fifteen frames are 0.25 s of the 0.5 s slide, so the mask has covered 540 of its 1080 units.
  h.Step(15);
  EXPECT_NEAR(mask->GetTransform().LocalPosition().x, -540.f, 1e-2f) << "linear, half way";
  h.Step(15);
  EXPECT_NEAR(mask->GetTransform().LocalPosition().x, -1080.f, 1e-3f);
}

TEST_F(TurretTest, AVolleySpacesItsBallsAndIgnoresFiresWhileItRuns) {
  炮台* turret = MakeTurret({0, 0, 0}, [](炮台& t) { t.小球个数 = 3; });
  turret->开火();
  EXPECT_EQ(LiveBalls(*turret), 1) << "the first ball exists when the fire returns";
  // This call arrives with two balls of the volley still to come. If it were accepted, more than
  // three balls would show up by the end.
  turret->开火();
  h.Step(5);
  EXPECT_EQ(LiveBalls(*turret), 1);
  h.Step(1);
  EXPECT_EQ(LiveBalls(*turret), 2) << "100 ms at 60 frames per second is six frames";
  h.Step(6);
  EXPECT_EQ(LiveBalls(*turret), 3);
  h.Step(60);
  EXPECT_EQ(LiveBalls(*turret), 3) << "the second fire was ignored";
}

TEST_F(TurretTest, AnIntervalOfZeroSpawnsOneBallPerFrame) {
  炮台* turret = MakeTurret({0, 0, 0}, [](炮台& t) {
    t.小球个数 = 3;
    t.间隔 = 0;
  });
  // With no interval the first ball still appears inside the call and each later one takes a
  // frame, giving 1, 2 and 3 balls.
  turret->开火();
  h.Step(1);
  EXPECT_EQ(LiveBalls(*turret), 2);
  h.Step(1);
  EXPECT_EQ(LiveBalls(*turret), 3);
}

TEST_F(TurretTest, AfterTheLastBallTheVolleyWaitsOneIntervalThenPollsEvery500Ms) {
  // A ball of duration -15 dies in its second frame, long before the interval ends.
  炮台* turret = MakeTurret({0, 0, 0}, [](炮台& t) { t.小球属性.持续时间 = -15; });
  方块生成器* spawner = MakeSpawner();
  // This frame lets the spawner make its own first row. From here on, a rise of num marks the end
  // of a volley.
  h.Step(1);
  ASSERT_EQ(spawner->num, 1);
  turret->开火();
  h.Step(2);
  EXPECT_EQ(LiveBalls(*turret), 0);
  // Five frames have passed since the fire, one short of the 100 ms interval, so the volley must
  // not have ended although its ball is gone.
  h.Step(3);
  EXPECT_EQ(spawner->num, 1);
  h.Step(1);
  EXPECT_EQ(spawner->num, 2) << "the first look comes right after the last ball's interval";

  // A ball that lives about 7 s: the end comes at the first 500 ms poll after its death.
  turret->小球属性.持续时间 = 20;
  turret->开火();
  int frames = 0;
  int deathFrame = -1;
  // Frames are counted from the fire. The cap of 1000 keeps a volley that never ends from hanging
  // the test.
  while (spawner->num == 2 && frames < 1000) {
    h.Step(1);
    ++frames;
    if (deathFrame < 0 && turret->小球s.empty()) deathFrame = frames;
  }
  ASSERT_GT(deathFrame, 0);
  EXPECT_NEAR(deathFrame / 60.0, 7.0, 0.05);
  // The first look comes after the 6-frame interval, and each later one after 500 ms, or 30
  // frames. A ball dying near frame 420 is therefore noticed at 6 + 30 * 14 = 426.
  EXPECT_EQ((frames - 6) % 30, 0) << "polls at 6 + 30k frames";
  EXPECT_GE(frames, deathFrame);
  EXPECT_LT(frames - deathFrame, 30);
  turret->开火();
  EXPECT_EQ(LiveBalls(*turret), 1) << "firing is armed again";
}

TEST_F(TurretTest, TheEndOfAVolleyInARunningGameOffersTheChoiceRearmsAndSpawnsARow) {
  炮台* turret = MakeTurret({0, 0, 0}, [](炮台& t) { t.小球属性.持续时间 = -15; });
  方块生成器* spawner = MakeSpawner();
  GameObject* chooseObject = CreateGameObject("ChooseUI");
  chooseObject->AddComponent<ChooseUI>();
  // The choice screen starts hidden, so finding it active later shows that the end of the volley
  // opened it.
  chooseObject->SetActive(false);
  h.Step(1);
  // Two levels are pending so that the test can tell taking one per volley from clearing them all.
  turret->缓存等级 = 2;
  turret->开火();
  h.Step(6);
  EXPECT_EQ(turret->缓存等级, 1) << "one pending level is offered";
  EXPECT_TRUE(chooseObject->ActiveSelf());
  EXPECT_EQ(spawner->num, 2);
  turret->开火();
  EXPECT_EQ(LiveBalls(*turret), 1);
}

TEST_F(TurretTest, AGiveUpDuringAVolleyEndsItWithoutARowOrAChoice) {
  炮台* turret = MakeTurret({0, 0, 0}, [](炮台& t) { t.小球个数 = 2; });
  方块生成器* spawner = MakeSpawner();
  GameObject* chooseObject = CreateGameObject("ChooseUI");
  chooseObject->AddComponent<ChooseUI>();
  chooseObject->SetActive(false);
  h.Step(1);
  turret->缓存等级 = 1;
  turret->开火();
  // The second ball comes at frame 6 and both live for about 7 s, so at frame 20 the volley has
  // fired everything and is waiting for its balls.
  h.Step(20);
  ASSERT_EQ(LiveBalls(*turret), 2);
  // The game is ended before the event returns the balls, so the waiting volley next finds an
  // empty field in a game that is no longer running.
  GameManager::Instance()->EndGame();
  EventManager::DispatchEvent("放弃");
  EXPECT_EQ(LiveBalls(*turret), 0) << "the give-up returns every ball";
  // Two seconds span several 500 ms polls, enough for a wrongly continued volley to spawn a row or
  // offer the choice.
  h.Step(120);
  EXPECT_EQ(spawner->num, 1);
  EXPECT_EQ(turret->缓存等级, 1);
  EXPECT_FALSE(chooseObject->ActiveSelf());
  turret->开火();
  EXPECT_EQ(LiveBalls(*turret), 0) << "firing stays disarmed";
}

TEST_F(TurretTest, AVolleyEndsWithItsTurret) {
  炮台* turret = MakeTurret({0, 0, 0}, [](炮台& t) { t.小球属性.持续时间 = -15; });
  方块生成器* spawner = MakeSpawner();
  h.Step(1);
  turret->开火();
  Destroy(&turret->GetGameObject());
  h.Step(1);
  // A turret of a next game comes before the old volley's wait has ended.
  炮台* next = MakeTurret();
  // Sixty frames run well past the old volley's 6-frame wait. Had it carried on, num would have
  // gone from 1 to 2.
  h.Step(60);
  EXPECT_EQ(spawner->num, 1) << "the old volley spawned no row for the new game";
  EXPECT_EQ(next->小球s.size(), 0u);
}

TEST_F(TurretTest, AVolleyWithoutBallsEndsAtOnceAndStaysFireable) {
  炮台* turret = MakeTurret({0, 0, 0}, [](炮台& t) { t.小球个数 = 0; });
  方块生成器* spawner = MakeSpawner();
  h.Step(1);
  // With no ball to wait for, the volley ends inside the call itself: the row is there without a
  // single frame, and the next fire is accepted at once.
  turret->开火();
  EXPECT_EQ(spawner->num, 2);
  turret->开火();
  EXPECT_EQ(spawner->num, 3);
}

TEST_F(TurretTest, SpawnBallRunsSpawnSkillsBeforeTheDirectionAndTheListing) {
  auto calls = std::make_shared<std::vector<SkillCall>>();
  炮台* turret = MakeTurret({0, 0, 0}, [&](炮台& t) {
    // The skill joins the turret's list before the wake. Its copies on the balls write to the same
    // log, so the test can read what a ball's copy recorded.
    t.小球属性.SkillBases->push_back(RecordingSkill(技能触发时机::生成时触发, calls));
  });
  ::小球属性 attributes = turret->小球属性;
  // This direction differs from the facing passed below, so the recorded value tells which of the
  // two the ball held when the skill ran.
  attributes.Direction = {0, -1};
  // Only x and y of the facing reach the ball's direction; the z of 0.5 is dropped.
  小球* ball = turret->SpawnBall({1, 2, 0}, attributes, {0.6f, 0.8f, 0.5f});
  ASSERT_NE(ball, nullptr);
  ASSERT_EQ(calls->size(), 1u);
  EXPECT_EQ((*calls)[0].ballDirection, Vec2(0, -1)) << "the record passed in, not yet the facing";
  EXPECT_FALSE((*calls)[0].ballListed);
  EXPECT_EQ((*calls)[0].listSize, 0u);
  EXPECT_EQ(ball->小球属性.Direction, Vec2(0.6f, 0.8f));
  EXPECT_EQ(ball->GetTransform().Position(), Vec3(1, 2, 0));
  EXPECT_THAT(turret->小球s, ElementsAre(Handle<小球>(ball)));
  EXPECT_NE(ball->小球属性.SkillBases, turret->小球属性.SkillBases) << "the ball has its own skill list";
  EXPECT_NE((*ball->小球属性.SkillBases)[0], (*turret->小球属性.SkillBases)[0]) << "and its own copies";
}

TEST_F(TurretTest, ATurnDuringAVolleyTurnsTheBallsStillToCome) {
  炮台* turret = MakeTurret({0, 0, 0}, [](炮台& t) { t.小球个数 = 2; });
  turret->开火();
  // The first ball left during the fire, facing up. A turn of -90 degrees about z points the
  // turret to the right, so only the second ball flies along +x.
  turret->GetTransform().SetLocalEulerAngles({0, 0, -90});
  h.Step(6);
  ASSERT_EQ(LiveBalls(*turret), 2);
  EXPECT_NEAR(turret->小球s[0]->小球属性.Direction.y, 1.f, 1e-5f);
  EXPECT_NEAR(turret->小球s[1]->小球属性.Direction.x, 1.f, 1e-5f);
}

}  // namespace
}  // namespace gameplay_test
