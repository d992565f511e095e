// 小球: speed, lifetime, tint, bounces, hits with their skills, the impact sound, death and "放弃".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config_manager.h"
#include "core/pool_manager.h"
#include "core/sound_data.h"
#include "core/sound_manager.h"
#include "gameplay_fixture.h"
#include "test_names.h"

namespace gameplay_test {
namespace {

using ::testing::ElementsAre;

// Each test spawns balls through the turret, steps whole frames and then looks at the ball, the
// turret's live list or the recorded skill calls. Skills go into the turret's template attributes,
// so they have to be added before Spawn, and the flying ball then works on a list of its own. A
// hit with its damage, bounce, hit skills and kill skills is settled within one frame, and so is a
// death with its return to the pool, which is why many tests step just once.
class BallTest : public GameplayTest {
 protected:
  BallTest() { turret = MakeTurret({0, -7.4f, 0}); }

  // The edit changes a copy of the turret's attributes, so a speed or duration set there applies
  // to this ball alone. A direction of (0, 0) keeps the ball in place, which lets a test watch its
  // lifetime without any hits.
  小球* Spawn(Vec3 pos, Vec2 direction, const std::function<void(::小球属性&)>& edit = {}) {
    ::小球属性 a = turret->小球属性;
    if (edit) edit(a);
    return turret->SpawnBall(pos, a, {direction.x, direction.y, 0});
  }
  // The recording skills share the returned list, so calls of different timings end up in it in
  // the order they ran.
  std::shared_ptr<std::vector<SkillCall>> Skills(std::initializer_list<技能触发时机> timings) {
    auto calls = std::make_shared<std::vector<SkillCall>>();
    for (技能触发时机 t : timings) turret->小球属性.SkillBases->push_back(RecordingSkill(t, calls));
    return calls;
  }
  static std::vector<技能触发时机> Timings(const std::vector<SkillCall>& calls) {
    std::vector<技能触发时机> out;
    for (const auto& c : calls) out.push_back(c.timing);
    return out;
  }

  炮台* turret;
};

struct SpeedCase {
  int speed;
  float unitsPerSecond;
};

class BallSpeedTest : public BallTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(BallSpeedTest, ABallTravelsHalfItsSpeedPlusTenUnitsPerSecond) {
  小球* ball = Spawn({0, 0, 0}, {1, 0}, [](::小球属性& a) { a.速度 = GetParam().speed; });
  // Sixty frames make one second, so the distance covered equals the speed.
  h.Step(60);
  EXPECT_NEAR(ball->GetTransform().Position().x, GetParam().unitsPerSecond, 1e-3f);
  EXPECT_EQ(ball->GetTransform().Position().y, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, BallSpeedTest,
                         ::testing::Values(SpeedCase{0, 10}, SpeedCase{1, 10}, SpeedCase{2, 11},
                                           SpeedCase{10, 15}, SpeedCase{-1, 10}, SpeedCase{-3, 9}),
                         [](const ::testing::TestParamInfo<SpeedCase>& tp) {
                           return "Speed" + test_names::Int(tp.param.speed);
                         });

TEST_F(BallTest, ABallOfDuration20FliesAboutSevenSeconds) {
  小球* ball = Spawn({0, 0, 0}, {0, 0});
  int frames = 0;
  // The frame limit ends the loop if the ball never dies.
  while (ball->GetGameObject().ActiveSelf() && frames < 1000) {
    h.Step(1);
    ++frames;
  }
  // The duration runs from 20 down past -15, which is 35 in 7 seconds or 5 per second.
  EXPECT_NEAR(frames / 60.0, 7.0, 0.05);
  EXPECT_LT(ball->小球属性.持续时间, -15.f);
  EXPECT_TRUE(turret->小球s.empty());
}

TEST_F(BallTest, ADurationOfExactlyMinus15LivesOneMoreFrame) {
  小球* atLimit = Spawn({0, 0, 0}, {0, 0}, [](::小球属性& a) { a.持续时间 = -15; });
  小球* below = Spawn({1, 0, 0}, {0, 0}, [](::小球属性& a) { a.持续时间 = -15.01f; });
  h.Step(1);
  // The limit is compared strictly, and before the frame's reduction: -15 passes once and is then
  // lowered, so the next frame ends the flight, while -15.01 fails at once.
  EXPECT_TRUE(atLimit->GetGameObject().ActiveSelf());
  EXPECT_FALSE(below->GetGameObject().ActiveSelf());
  h.Step(1);
  EXPECT_FALSE(atLimit->GetGameObject().ActiveSelf());
}

TEST_F(BallTest, TheFrameSkillsRunInTheFrameOfDeathThenTheDeathSkills) {
  auto calls = Skills({技能触发时机::刷新时触发, 技能触发时机::消亡时触发});
  Spawn({0, 0, 0}, {0, 0}, [](::小球属性& a) { a.持续时间 = -15.01f; });
  h.Step(1);
  // A ball that is already past its limit still gets its frame skills before it dies.
  EXPECT_THAT(Timings(*calls), ElementsAre(技能触发时机::刷新时触发, 技能触发时机::消亡时触发));
  const SkillCall& death = (*calls)[1];
  EXPECT_FALSE(death.ballListed) << "the dying ball has left the live balls";
  EXPECT_FALSE(death.ballActive) << "and is back in the pool";
  EXPECT_EQ(death.listSize, 0u);
}

TEST_F(BallTest, TheSpriteIsTintedByTheAttributesOver256) {
  小球* ball = Spawn({0, 0, 0}, {0, 1}, [](::小球属性& a) {
    a.攻击力 = 128;
    a.速度 = 64;
    a.持续时间 = 32;
  });
  // The divisions are exact in binary (128 / 256, 64 / 256, 32 / 256), so plain equality works. No
  // frame has run, so the tint comes from the spawn itself.
  EXPECT_EQ(ball->_spriteRenderer->color, Color(0.5f, 0.25f, 0.125f, 1));
  小球* strong = Spawn({0, 0, 0}, {0, 1}, [](::小球属性& a) { a.攻击力 = 512; });
  EXPECT_EQ(strong->_spriteRenderer->color.r, 2.f) << "not clamped";
}

TEST_F(BallTest, AHitReflectsTheDirectionAndTheBallKeepsItsPlaceThatFrame) {
  MakeBox({2.5f, 0}, {1, 6});  // face at x = 2
  小球* ball = Spawn({1.55f, 0, 0}, Vec2(1, 1).Normalized());
  // Speed 10 means 15 units a second or 0.25 a frame, of which 0.177 is along x: 1.55 becomes
  // 1.727. A further step would bring the centre to 1.90.
  h.Step(1);  // moves 0.25: not yet
  const Vec3 before = ball->GetTransform().Position();
  h.Step(1);  // the cast meets the wall
  EXPECT_EQ(ball->GetTransform().Position(), before);
  // The wall's normal lies along x, so only the x part changes sign.
  EXPECT_NEAR(ball->小球属性.Direction.x, -0.70710677f, 1e-5f);
  EXPECT_NEAR(ball->小球属性.Direction.y, 0.70710677f, 1e-5f);
  h.Step(1);
  EXPECT_LT(ball->GetTransform().Position().x, before.x) << "the next frame moves along the reflection";
}

TEST_F(BallTest, AWallHitFiresNoSkillButPlaysTheImpactSound) {
  ConfigManager::Instance()->SoundData =
      std::dynamic_pointer_cast<SoundData>(AssetCatalog::LoadNow("tables/sounds.json"));
  // The cast yields null if the table is missing or of another type, and the play count below
  // would then say nothing about the hit.
  ASSERT_NE(ConfigManager::Instance()->SoundData, nullptr);
  auto calls = Skills({技能触发时机::命中时触发, 技能触发时机::击杀时触发});
  MakeBox({2.5f, 0}, {1, 6});
  Spawn({1.7f, 0, 0}, {1, 0});
  h.Step(1);
  EXPECT_TRUE(calls->empty());
  int plays = 0;
  // Sums over all sources, inactive ones included, so it does not matter which of them played the
  // sound.
  for (auto* source : SoundManager::Instance()->GetGameObject().GetComponentsInChildren<AudioSource>(true)) {
    plays += source->PlayCount();
  }
  EXPECT_EQ(plays, 1);
}

TEST_F(BallTest, ABlockHitDealsTheAttackThenRunsHitSkillsWithTheBlockAndTheDirectionBefore) {
  auto calls = Skills({技能触发时机::命中时触发, 技能触发时机::击杀时触发});
  方块* cube = MakeBlock(10, 5, 7);  // at (0.5, 0.5)
  小球* ball = Spawn({0.5f, -0.2f, 0}, {0, 1});
  h.Step(1);
  // The template's attack of 3 takes the life from 10 to 7.
  EXPECT_EQ(cube->生命值, 7);
  ASSERT_EQ(calls->size(), 1u);
  const SkillCall& hit = (*calls)[0];
  EXPECT_EQ(hit.timing, 技能触发时机::命中时触发);
  EXPECT_EQ(hit.ball, ball);
  EXPECT_EQ(hit.cube, cube);
  // The arguments keep the direction from before the reflection, because by the time skills run
  // the ball itself carries the new one.
  EXPECT_EQ(hit.direction, Vec2(0, 1)) << "the direction before the bounce";
  EXPECT_EQ(hit.ballDirection, Vec2(0, -1)) << "the ball has bounced already";
  EXPECT_TRUE(hit.ballListed);
}

TEST_F(BallTest, AKillRunsTheKillSkillsAfterTheHitSkillsWithTheSameEntries) {
  // The kill skill is listed first on purpose: the order of the calls comes from the two passes,
  // not from the list.
  auto calls = Skills({技能触发时机::击杀时触发, 技能触发时机::命中时触发});
  方块* cube = MakeBlock(3, 5, 7);
  // The handle is taken while the block exists. After the step the raw pointer serves only as an
  // address to compare.
  Handle<方块> alive(cube);
  Spawn({0.5f, -0.2f, 0}, {0, 1});
  h.Step(1);
  EXPECT_FALSE(alive) << "killed and removed at the end of the frame";
  EXPECT_THAT(Timings(*calls), ElementsAre(技能触发时机::命中时触发, 技能触发时机::击杀时触发));
  EXPECT_EQ((*calls)[1].cube, cube);
  EXPECT_EQ((*calls)[1].direction, Vec2(0, 1));
}

TEST_F(BallTest, AHitSkillThatFinishesTheBlockBringsOnTheKillSkills) {
  auto calls = std::make_shared<std::vector<SkillCall>>();
  auto finisher = RecordingSkill(技能触发时机::命中时触发, calls);
  // The ball's own attack leaves 7 life, so the block dies inside the hit skill. The kill skills
  // still run, which means that life is read after the hit pass.
  finisher->then = [](小球*, const SkillArgs& list) { SkillBase::StruckCube(list)->BeAttacked(100); };
  turret->小球属性.SkillBases->push_back(finisher);
  turret->小球属性.SkillBases->push_back(RecordingSkill(技能触发时机::击杀时触发, calls));
  MakeBlock(10, 5, 7);
  Spawn({0.5f, -0.2f, 0}, {0, 1});
  h.Step(1);
  EXPECT_THAT(Timings(*calls), ElementsAre(技能触发时机::命中时触发, 技能触发时机::击杀时触发));
}

TEST_F(BallTest, ADeadBlockTakesNoDamageYetTheBallBouncesAndRunsBothSkills) {
  auto calls = Skills({技能触发时机::命中时触发, 技能触发时机::击杀时触发});
  方块* cube = MakeBlock(0, 5, 7);
  小球* ball = Spawn({0.5f, -0.2f, 0}, {0, 1});
  h.Step(1);
  EXPECT_EQ(cube->生命值, 0);
  EXPECT_EQ(ball->小球属性.Direction, Vec2(0, -1));
  // The kill pass asks whether the block has no life left, not whether this hit took it, so a
  // block that was dead before sets it off too.
  EXPECT_EQ(calls->size(), 2u);
}

TEST_F(BallTest, SkillsRunInListOrderOncePerCopyAndAnAppendedSkillRunsInTheSamePass) {
  auto calls = std::make_shared<std::vector<SkillCall>>();
  auto appender = RecordingSkill(技能触发时机::刷新时触发, calls);
  appender->then = [calls](小球* ball, const SkillArgs&) {
    // The list starts with two entries, so exactly one is appended. Without the bound, each later
    // frame would add another.
    if (ball->小球属性.SkillBases->size() < 3) {
      ball->小球属性.SkillBases->push_back(RecordingSkill(技能触发时机::刷新时触发, calls));
    }
  };
  turret->小球属性.SkillBases->push_back(appender);
  turret->小球属性.SkillBases->push_back(RecordingSkill(技能触发时机::消亡时触发, calls));
  小球* ball = Spawn({0, 0, 0}, {0, 0});
  h.Step(1);
  // The appended skill stands behind the death skill and is still reached, so the pass follows the
  // list as it grows and must not hold references that a push_back would invalidate.
  ASSERT_EQ(calls->size(), 2u) << "the appender, then the skill it appended; the death skill waits";
  EXPECT_EQ((*calls)[0].listAddress, (*calls)[1].listAddress) << "one list object for the pass";
  EXPECT_EQ(turret->小球属性.SkillBases->size(), 2u) << "the template's list is not the ball's";
  EXPECT_EQ(ball->小球属性.SkillBases->size(), 3u);
}

TEST_F(BallTest, GiveUpReturnsFlyingBallsAndMakesEveryBallRunItsDeathSkills) {
  auto calls = Skills({技能触发时机::消亡时触发});
  // Already past its limit, this ball dies in the first step and is in the pool when the event
  // comes.
  小球* pooled = Spawn({0, 0, 0}, {0, 0}, [](::小球属性& a) { a.持续时间 = -16; });
  小球* flyingA = Spawn({1, 0, 0}, {0, 0});
  小球* flyingB = Spawn({2, 0, 0}, {0, 0});
  h.Step(1);
  ASSERT_FALSE(pooled->GetGameObject().ActiveSelf());
  ASSERT_EQ(turret->小球s.size(), 2u);
  // Drops the call from that first death, so only the calls caused by the event are counted.
  calls->clear();
  EventManager::DispatchEvent("放弃");
  EXPECT_EQ(calls->size(), 3u) << "the pooled ball runs its last flight's death skills again";
  EXPECT_TRUE(turret->小球s.empty());
  for (小球* b : {pooled, flyingA, flyingB}) {
    EXPECT_FALSE(b->GetGameObject().ActiveSelf());
    EXPECT_EQ(b->GetGameObject().Layer(), LayerMask::NameToLayer("InPool"));
  }
  EXPECT_EQ(AllBalls().size(), 3u);
  // The pool hands out in the order of return, and this ball went back a whole frame before the
  // other two.
  EXPECT_EQ(Spawn({0, 0, 0}, {0, 1}), pooled) << "returned earliest, handed out first";
}

TEST_F(BallTest, ParticlesArePooledAtTheFirstDeathAndStayOffInLaterFlights) {
  小球* ball = Spawn({0, 0, 0}, {0, 0}, [](::小球属性& a) { a.持续时间 = -16; });
  // Placed under ParticleRoot by hand, like a particle still attached to the ball when it dies.
  GameObject* spark = CreateGameObject("Spark", ball->ParticleRoot.Get());
  h.Step(1);
  EXPECT_FALSE(spark->ActiveSelf());
  EXPECT_EQ(spark->GetTransform().Parent(), ball->ParticleRoot.Get());
  // The same ball flies again, which shows that reuse alone does not switch its old particles back
  // on.
  EXPECT_EQ(Spawn({0, 0, 0}, {0, 1}), ball);
  EXPECT_FALSE(spark->ActiveSelf());
  EXPECT_EQ(ball->SpawnParticle(spark), spark) << "only SpawnParticle hands it out again";
  EXPECT_TRUE(spark->ActiveSelf());
  EXPECT_EQ(spark->GetTransform().Parent(), &ball->GetTransform());
}

}  // namespace
}  // namespace gameplay_test
