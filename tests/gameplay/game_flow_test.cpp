// GameManager with the real game-scene content: start, defeat and end of a game, what the content holds,
// and one long headless game of many volleys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "gameplay/knob.h"
#include "gameplay_fixture.h"
#include "ui/custom_button.h"

namespace gameplay_test {
namespace {

class GameFlowTest : public GameplayTest {
 protected:
  /// Starts a game and runs frames until its content has woken and spawned its first row.
  void StartAndLoad() {
    GameManager::Instance()->StartGame();
    ASSERT_TRUE(h.StepUntil([] { return GameManager::Instance()->GameSceneObject() != nullptr; }, 200));
    h.Step(1);
    ASSERT_TRUE(炮台::Instance());
    ASSERT_TRUE(方块生成器::Instance());
  }
  template <class T>
  T* InScene() {
    GameObject* scene = GameManager::Instance()->GameSceneObject();
    return scene ? scene->GetComponentInChildren<T>(true) : nullptr;
  }
  /// Rays from the middle of the field in eight directions all end on a wall just outside it.
  void ExpectWallsAround() {
    const uint32_t wall = LayerMask::GetMask({"Wall"});
    for (int i = 0; i < 8; ++i) {
      const float angle = static_cast<float>(i) * 45.f * kDeg2Rad;
      RaycastHit2D hit = Physics2D::Raycast({0, 0}, {std::cos(angle), std::sin(angle)}, 20, wall);
      ASSERT_TRUE(hit) << "direction " << i;
      EXPECT_LE(std::fabs(hit.point.x), 4.5f + 1e-4f);
      EXPECT_LE(std::fabs(hit.point.y), 8.f + 1e-4f);
      EXPECT_TRUE(std::fabs(hit.point.x) >= 4.5f - 1e-4f || std::fabs(hit.point.y) >= 8.f - 1e-4f);
    }
  }
};

TEST_F(GameFlowTest, StartingAGameLoadsTheContentWithItsTurretAndFirstRow) {
  GameManager* game = GameManager::Instance();
  game->新解锁颜色 = 4;
  game->GameState = GameState::End;
  game->StartGame();
  EXPECT_EQ(game->新解锁颜色, 0);
  EXPECT_EQ(game->GameState, GameState::Begin) << "at once, before the load completes";
  EXPECT_EQ(game->GameSceneObject(), nullptr);
  ASSERT_TRUE(h.StepUntil([&] { return game->GameSceneObject() != nullptr; }, 200));
  EXPECT_EQ(炮台::Instance()->Level, 1);
  h.Step(1);
  EXPECT_EQ(方块生成器::Instance()->num, 1);
  EXPECT_EQ(方块生成器::Instance()->层数->text, "1");
}

TEST_F(GameFlowTest, StartingAgainReplacesALiveContentAndEndingDestroysIt) {
  StartAndLoad();
  Handle<GameObject> first(GameManager::Instance()->GameSceneObject());
  Handle<炮台> firstTurret(炮台::Instance());
  GameManager::Instance()->StartGame();
  h.Step(1);
  EXPECT_FALSE(first) << "destroyed before the new content was requested";
  ASSERT_TRUE(h.StepUntil([] { return GameManager::Instance()->GameSceneObject() != nullptr; }, 200));
  EXPECT_TRUE(炮台::Instance());
  EXPECT_FALSE(炮台::Instance() == firstTurret);

  // Ending: the content goes at the end of the frame, so the give-up that follows still reaches its game.
  h.Step(1);
  炮台::Instance()->开火();
  ASSERT_EQ(炮台::Instance()->小球s.size(), 1u);
  const size_t blocks = 方块生成器::Instance()->Cubes.size();
  ASSERT_GT(blocks, 0u);
  Handle<GameObject> scene(GameManager::Instance()->GameSceneObject());
  GameManager::Instance()->EndGame();
  EXPECT_EQ(GameManager::Instance()->GameState, GameState::End);
  ASSERT_TRUE(炮台::Instance()) << "still there in this frame";
  EventManager::DispatchEvent("放弃");
  EXPECT_TRUE(炮台::Instance()->小球s.empty());
  EXPECT_TRUE(方块生成器::Instance()->Cubes.empty());
  h.Step(1);
  EXPECT_FALSE(scene);
  EXPECT_FALSE(炮台::Instance());
  EXPECT_FALSE(方块生成器::Instance());
  EXPECT_EQ(GameManager::Instance()->GameSceneObject(), nullptr);
  for (小球* b : AllBalls()) EXPECT_FALSE(b->GetGameObject().ActiveSelf()) << "balls live on in the pool";
}

TEST_F(GameFlowTest, ADefeatShowsTheDefeatScreenAndChangesNothingElse) {
  GameManager::Instance()->GameDefault();  // no screen yet: nothing to show
  MakeDefeatScreen();
  GameManager::Instance()->GameDefault();
  EXPECT_EQ(DefeatCounter::count, 1);
  EXPECT_EQ(GameManager::Instance()->GameState, GameState::Begin);
}

TEST_F(GameFlowTest, TheContentHoldsAFairFirstGame) {
  StartAndLoad();
  ExpectWallsAround();

  炮台* turret = 炮台::Instance();
  EXPECT_NEAR(turret->GetTransform().Position().y, -7.4f, 1e-4f);
  EXPECT_EQ(turret->小球属性.攻击力, 3);
  EXPECT_EQ(turret->小球属性.速度, 10);
  EXPECT_EQ(turret->小球属性.持续时间, 20.f);
  EXPECT_EQ(turret->小球个数, 1);
  EXPECT_EQ(turret->间隔, 100);
  EXPECT_EQ(turret->Level, 1);
  EXPECT_EQ(turret->NowExp, 0);
  EXPECT_EQ(turret->缓存等级, 0);
  EXPECT_EQ(turret->AllDamage, 3);
  EXPECT_EQ(turret->伤害值->text, "3");
  EXPECT_TRUE(turret->LevelText);
  ASSERT_TRUE(turret->ExpBar);
  EXPECT_EQ(turret->ExpBar->type, Image::Type::Filled);
  EXPECT_EQ(turret->ExpBar->fillMethod, Image::FillMethod::Horizontal);
  EXPECT_EQ(turret->GetGameObject().GetComponent<LineRenderer>()->PositionCount(), 2u) << "drawn by the row";

  ASSERT_TRUE(turret->解锁提示);
  EXPECT_FALSE(turret->解锁提示->ActiveSelf());
  EXPECT_NE(turret->解锁提示->GetComponent<Image>(), nullptr);
  ASSERT_GE(turret->解锁提示->GetTransform().ChildCount(), 1u);
  EXPECT_NE(turret->解锁提示->GetTransform().GetChild(0)->GetGameObject().GetComponent<Text>(), nullptr);

  GameObject* ball = turret->小球GameObject.Get();
  ASSERT_NE(ball, nullptr);
  auto* ballComponent = ball->GetComponent<小球>();
  ASSERT_NE(ballComponent, nullptr);
  EXPECT_NEAR(ballComponent->Radius, 0.15f, 0.05f);
  EXPECT_TRUE(ballComponent->ParticleRoot);
  EXPECT_NE(ball->GetComponentInChildren<SpriteRenderer>(true), nullptr);

  方块生成器* spawner = 方块生成器::Instance();
  ASSERT_TRUE(spawner->方块预设);
  GameObject& block = *spawner->方块预设.Get();
  EXPECT_TRUE(block.CompareTag("Cube"));
  EXPECT_EQ(block.Layer(), LayerMask::NameToLayer("Cube"));
  EXPECT_NE(block.GetComponent<BoxCollider2D>(), nullptr);
  auto* cube = block.GetComponent<方块>();
  ASSERT_NE(cube, nullptr);
  EXPECT_TRUE(cube->textLife);
  EXPECT_TRUE(cube->Renderer);
  EXPECT_GE(cube->Colors.size(), 4u);
  EXPECT_TRUE(spawner->层数);

  auto* knob = InScene<旋钮>();
  ASSERT_NE(knob, nullptr);
  EXPECT_TRUE(knob->Root);

  // The fire control fires the turret.
  auto* fire = InScene<CustomButton>();
  ASSERT_NE(fire, nullptr);
  fire->ClickEvent.Invoke();
  EXPECT_EQ(turret->小球s.size(), 1u);
}

TEST_F(GameFlowTest, AHeadlessGameOfManyVolleysKeepsEveryBallAndScoresEveryRow) {
  StartAndLoad();
  // The content's own defeat screen, counted: the counter hides it again each time it is shown.
  ASSERT_NE(InScene<DefaultUI>(), nullptr);
  InScene<DefaultUI>()->GetGameObject().AddComponent<DefeatCounter>();
  std::mt19937 aim(20240611);
  std::uniform_real_distribution<float> angle(-70.f, 70.f);
  int volleys = 0;
  int defeats = 0;
  size_t peakLive = 0;

  auto checkBalls = [&](bool betweenVolleys) {
    炮台* turret = 炮台::Instance();
    std::set<小球*> listed;
    for (auto& b : turret->小球s) {
      ASSERT_TRUE(b);
      EXPECT_TRUE(listed.insert(b.Get()).second) << "a ball listed twice";
    }
    std::set<小球*> active;
    const std::vector<小球*> all = AllBalls();
    for (小球* b : all) {
      if (b->GetGameObject().ActiveSelf()) {
        active.insert(b);
      } else {
        EXPECT_EQ(b->GetGameObject().Layer(), LayerMask::NameToLayer("InPool"));
      }
    }
    EXPECT_EQ(active, listed) << "every flying ball is listed, every listed ball flies";
    peakLive = std::max(peakLive, listed.size());
    if (betweenVolleys) {
      EXPECT_TRUE(active.empty());
      EXPECT_EQ(all.size(), peakLive) << "the pool made a ball only when it had none to give";
    }
  };

  for (int v = 0; v < 40; ++v) {
    炮台* turret = 炮台::Instance();
    方块生成器* spawner = 方块生成器::Instance();
    const int rowsBefore = spawner->num;
    turret->GetTransform().SetLocalEulerAngles({0, 0, angle(aim)});
    turret->开火();
    ++volleys;
    int frames = 0;
    while (spawner->num == rowsBefore && frames < 2000) {
      h.Step(1);
      ++frames;
      checkBalls(false);
      if (::testing::Test::HasFailure()) return;
    }
    ASSERT_EQ(spawner->num, rowsBefore + 1) << "volley " << v << " ended with one row";
    checkBalls(true);
    // Nobody takes the choice screen's offers here: spend the pending levels on more balls and more attack.
    while (turret->缓存等级 > 0) {
      --turret->缓存等级;
      if (turret->小球个数 < 6) {
        ++turret->小球个数;
      } else {
        ++turret->小球属性.攻击力;
      }
      turret->重新计算攻击力();
    }
    if (DefeatCounter::count > defeats) {
      defeats = DefeatCounter::count;
      EventManager::DispatchEvent("复活");
      h.Step(1);
      for (auto& c : spawner->Cubes) EXPECT_EQ(c->yIndex, 13);
    }
  }
  EXPECT_EQ(方块生成器::Instance()->num, 1 + volleys) << "the score is the rows spawned";
  EXPECT_EQ(方块生成器::Instance()->层数->text, std::to_string(1 + volleys));
  EXPECT_GT(炮台::Instance()->Level, 1) << "blocks were killed";
  EXPECT_GE(peakLive, 2u);
  EXPECT_GT(defeats, 0) << "the game reached the bottom row and went on after continuing";
}

}  // namespace
}  // namespace gameplay_test
