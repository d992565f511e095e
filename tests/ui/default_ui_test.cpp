// The defeat screen on the game-scene content: its figures, continuing after an advert, and giving up
// behind the screen transition.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game_screens_fixture.h"
#include "ui/start_ui.h"
#include "ui/transition_ui.h"

namespace screens_test {
namespace {

class DefaultUITest : public GameScreensTest {
 protected:
  void SetUp() override {
    // The start screen and the transition of the main content, as far as giving up reaches them.
    GameObject* start = h.GetScene().CreateGameObject("StartUI");
    start->AddComponent<StartUI>();
    start->SetActive(false);
    startScreen = start;
    GameObject* transition = h.GetScene().CreateGameObject("转场UI");
    GameObject* mask = h.GetScene().CreateGameObject("Mask", &transition->GetTransform());
    Scene::WakeBatch batch(h.GetScene());
    maskRect = mask->AddComponent<RectTransform>();
    auto* slide = transition->AddComponent<转场UI>();
    slide->Mask = maskRect;
    slide->time = 0.5f;
  }
  void Defeated() {
    GameManager::Instance()->GameDefault();
    ASSERT_TRUE(Shown());
  }
  bool Shown() { return DefaultUI::Instance() && Defeat().GetGameObject().ActiveSelf(); }
  std::string TextOf(const Handle<Text>& t) { return t ? t->text : "<none>"; }

  Handle<GameObject> startScreen;
  RectTransform* maskRect = nullptr;
};

TEST_F(DefaultUITest, ShowsTheFiguresOfTheGameAsTheyStandAtEachShowing) {
  StartGame();
  EXPECT_FALSE(Shown()) << "hidden from its wake-up";
  Spawner().num = 12;
  Profile().最好成绩 = 30;
  GameManager::Instance()->新解锁颜色 = 2;
  // 300 exceeds a byte, which separates the label's full figure from the swatch's wrapped one. The
  // 12.7 below does the same for the fraction, kept in the label and cut to 12 in the swatch.
  Turret().小球属性.攻击力 = 300;
  Turret().小球属性.速度 = 20;
  Turret().小球属性.持续时间 = 12.7f;
  Defeated();
  EXPECT_EQ(TextOf(Defeat().当前层数), "12");
  EXPECT_EQ(TextOf(Defeat().最好成绩), "30");
  EXPECT_EQ(TextOf(Defeat().新解锁颜色), "2");
  EXPECT_EQ(TextOf(Defeat().R), "300");
  EXPECT_EQ(TextOf(Defeat().G), "20");
  EXPECT_EQ(TextOf(Defeat().B), "12.7");
  // The swatch takes the low bytes: 300 wraps to 44.
  EXPECT_EQ(Defeat().当前颜色->color, Color(44.f / 255, 20.f / 255, 12.f / 255, 1));

  // Hidden by hand, so the second Defeated has to show the screen again and read the changed
  // figures.
  Defeat().GetGameObject().SetActive(false);
  Spawner().num = 13;
  Turret().小球属性.持续时间 = 20;
  Defeated();
  EXPECT_EQ(TextOf(Defeat().当前层数), "13");
  EXPECT_EQ(TextOf(Defeat().B), "20");
}

TEST_F(DefaultUITest, TheSwatchWrapsEachChannelToItsLowByte) {
  auto colour = [](int attack, int speed, float duration) {
    小球属性 run;
    run.攻击力 = attack;
    run.速度 = speed;
    run.持续时间 = duration;
    return DefaultUI::RunColor(run);
  };
  // 256 is 0x100, so its low byte is 0; 511.9 truncates to 511, or 0x1FF, whose low byte 255 gives
  // a full channel.
  EXPECT_EQ(colour(256, 255, 511.9f), Color(0, 1, 1, 1));
  EXPECT_EQ(colour(-1, 0, -0.5f), Color(1, 0, 0, 1)) << "-0.5 truncates to 0";
  EXPECT_EQ(colour(0, 0, 1e30f), Color(0, 0, 1, 1)) << "a duration beyond the int range saturates";
}

TEST_F(DefaultUITest, ContinuingClearsEveryRowButTheNewestAndHidesTheScreen) {
  StartGame();
  int revivals = 0;
  EventManager::AddEvent("复活", this, std::function<void()>([&] { ++revivals; }));
  for (int i = 0; i < 3; ++i) Spawner().SpawnNextGroupCube();
  h.Step(1);  // blocks listen from their first frame
  ASSERT_GT(Spawner().Cubes.size(), 0u);
  Defeated();
  // The continue reward, as a finished advert runs it.
  Defeat().Revive();
  EXPECT_EQ(revivals, 1);
  EXPECT_FALSE(Shown());
  h.Step(1);
  // Row index 13 is where the newest group stands; a block left from an older row would carry
  // another index.
  for (const auto& cube : Spawner().Cubes) EXPECT_EQ(cube->yIndex, 13);
  EXPECT_EQ(GameManager::Instance()->GameState, GameState::Begin) << "the game goes on";
}

TEST_F(DefaultUITest, GivingUpWithTheBestScoreKeepsItAndEndsTheGameBehindTheTransition) {
  StartGame();
  Spawner().num = 12;
  Profile().最好成绩 = 12;
  const Vec3 rest = maskRect->GetTransform().LocalPosition();
  Defeated();
  Tap(*InScene("GiveUp"));
  EXPECT_EQ(GameManager::Instance()->GameState, GameState::Begin)
      << "nothing ends before the view is covered";
  ASSERT_TRUE(StepUntil([] { return GameManager::Instance()->GameState == GameState::End; }, 40));
  EXPECT_EQ(Profile().最好成绩, 12);
  EXPECT_TRUE(startScreen->ActiveSelf());
  h.Step(1);
  EXPECT_EQ(GameManager::Instance()->GameSceneObject(), nullptr) << "the content went with the game";
  EXPECT_FALSE(DefaultUI::Instance());
  h.Step(40);
  EXPECT_NEAR(maskRect->GetTransform().LocalPosition().x, rest.x, 1e-3f) << "covered, then uncovered";
}

TEST_F(DefaultUITest, GivingUpWithANewBestStoresItEndsTheGameAndThenDispatchesTheGiveUp) {
  StartGame();
  Spawner().num = 13;
  Profile().最好成绩 = 12;
  // What the give-up's handlers find: the new best, the ended game, and still the game's turret and spawner.
  struct Seen {
    int giveUps = 0;
    int best = -1;
    GameState state = GameState::Begin;
    bool turret = false;
    bool spawner = false;
  } seen;
  EventManager::AddEvent("放弃", this, std::function<void()>([&] {
                           ++seen.giveUps;
                           seen.best = Profile().最好成绩;
                           seen.state = GameManager::Instance()->GameState;
                           seen.turret = static_cast<bool>(炮台::Instance());
                           seen.spawner = static_cast<bool>(方块生成器::Instance());
                         }));
  Defeated();
  Defeat().GiveUp();
  Defeat().GiveUp();  // a second press during the slide is dropped
  ASSERT_TRUE(StepUntil([&] { return seen.giveUps > 0; }, 40));
  EXPECT_EQ(seen.best, 13);
  EXPECT_EQ(seen.state, GameState::End);
  EXPECT_TRUE(seen.turret);
  EXPECT_TRUE(seen.spawner);
  h.Step(60);
  EXPECT_EQ(seen.giveUps, 1);
  EXPECT_EQ(Profile().最好成绩, 13);
  EXPECT_EQ(GameManager::Instance()->GameSceneObject(), nullptr);
}

TEST_F(DefaultUITest, GivingUpWithANewBestSubmitsItBeforeTheProfileIsSaved) {
  StartGame();
  ASSERT_NO_FATAL_FAILURE(LogInToRecordedBackend());
  Spawner().num = 13;
  Profile().最好成绩 = 12;
  Turret().小球属性.攻击力 = 12;
  Turret().小球属性.速度 = 7;
  Turret().小球属性.持续时间 = 15.6f;
  Defeated();
  Defeat().GiveUp();
  ASSERT_TRUE(StepUntil([] { return GameManager::Instance()->GameState == GameState::End; }, 40));
  // The statistic and the best-run colour go before the profile that the end of the game saves.
  std::vector<std::string> order;
  for (const auto& [operation, request] : transport->sent) {
    if (operation == "UpdateStatistics") {
      for (const auto& statistic : request["statistics"]) {
        order.push_back("statistic " + statistic["name"].get<std::string>() + "=" +
                        statistic["value"].dump());
      }
    } else if (operation == "UpdateUserData") {
      for (const auto& [key, value] : request["data"].items()) order.push_back("data " + key);
    }
  }
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order[0], "statistic 每日最高分数排行榜=13");
  EXPECT_EQ(order[1], "data 最好成绩用的颜色");
  EXPECT_EQ(order[2], "data UserData");
  const Color best = backend->最好成绩用的颜色;
  EXPECT_NEAR(best.r, 12.f / 255, 1e-6f);
  EXPECT_NEAR(best.g, 7.f / 255, 1e-6f);
  EXPECT_NEAR(best.b, 15.f / 255, 1e-6f) << "the whole duration";
}

TEST_F(DefaultUITest, WithoutATransitionGivingUpHappensAtOnce) {
  StartGame();
  Destroy(&转场UI::Instance()->GetGameObject());
  h.Step(1);
  Defeated();
  Defeat().GiveUp();
  EXPECT_EQ(GameManager::Instance()->GameState, GameState::End);
  EXPECT_TRUE(startScreen->ActiveSelf());
}

class DefaultUIAdvertTest : public DefaultUITest {};

TEST_F(DefaultUIAdvertTest, TheContinueButtonRevivesOncePerFinishedView) {
  StartGame();
  int revivals = 0;
  EventManager::AddEvent("复活", this, std::function<void()>([&] { ++revivals; }));
  Defeated();
  ASSERT_NO_FATAL_FAILURE(MakeAdvertFrontReady(ShowResult::Skipped));
  Tap(*InScene("Continue"));
  h.Step(3);
  EXPECT_EQ(revivals, 0) << "a skipped view changes nothing";
  EXPECT_TRUE(Shown());
  AdsService::Get().SetHeadlessOutcome(ShowResult::Finished);
  h.Step(static_cast<int64_t>(AdsService::kLoadSeconds * 60) + 2);
  Tap(*InScene("Continue"));
  h.Step(3);
  EXPECT_EQ(revivals, 1);
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace screens_test
