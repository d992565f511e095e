// A long headless game with the authored item table: two level-ups in three take a random skill item, as
// the level-up choice would offer them, the third one more ball. The game must stay playable: every volley
// ends, the balls stay few enough to fly, and nothing is reported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "core/config_manager.h"
#include "core/language_data.h"
#include "core/language_manager.h"
#include "engine/base/log.h"
#include "gameplay/game_manager.h"
#include "online/backend_manager.h"
#include "online/user_data.h"
#include "skill_fixture.h"
#include "skills/item_config.h"
#include "ui/choose_ui.h"

namespace skills_test {
namespace {

class ItemTableGameTest : public ::testing::Test {
 protected:
  ItemTableGameTest() {
    EventManager::RemoveAllEvents();
    AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/false});
    Settings::Reset();
  }
  ~ItemTableGameTest() override { Settings::Reset(); }
  Harness h{20240611, 1.f / 60.f};
};

TEST_F(ItemTableGameTest, AGameThatTakesTheDrawnItemsStaysPlayable) {
  auto table = std::dynamic_pointer_cast<ItemConfig>(AssetCatalog::LoadNow("tables/items.json"));
  ASSERT_NE(table, nullptr);
  // What the main content holds when a game starts: the profile, the language table and the tables' holder.
  GameObject* holders = CreateGameObject("Main");
  {
    Scene::WakeBatch batch(h.GetScene());
    auto* backend = holders->AddComponent<BackendManager>();
    backend->UserData = std::make_shared<UserData>();
    backend->UserData->语言枚举 = 语言枚举::English;
    holders->AddComponent<LanguageManager>()->LanguageData =
        std::dynamic_pointer_cast<LanguageData>(AssetCatalog::LoadNow("tables/languages.json"));
    holders->AddComponent<ConfigManager>()->ItemConfig = table;
  }
  GameManager::Instance()->StartGame();
  ASSERT_TRUE(h.StepUntil([] { return 方块生成器::Instance() && 方块生成器::Instance()->num > 0; }, 300));
  // The level-ups are taken here, in place of the choice screen's random kinds.
  if (ChooseUI* choice = ChooseUI::Instance()) Destroy(&choice->GetGameObject());
  h.Step(1);
  LogCapture log;
  std::mt19937 aim(7);
  std::uniform_real_distribution<float> angle(-70.f, 70.f);
  int levels = 0, taken = 0;
  size_t peakLive = 0;
  for (int v = 0; v < 30; ++v) {
    炮台* turret = 炮台::Instance();
    方块生成器* spawner = 方块生成器::Instance();
    const int rowsBefore = spawner->num;
    turret->GetTransform().SetLocalEulerAngles({0, 0, angle(aim)});
    turret->开火();
    // A minute of game time is far beyond a volley of this game.
    for (int frames = 0; spawner->num == rowsBefore && frames < 3600; ++frames) {
      h.Step(1);
      peakLive = std::max(peakLive, turret->小球s.size());
    }
    ASSERT_EQ(spawner->num, rowsBefore + 1) << "volley " << v << " did not end";
    while (turret->缓存等级 > 0) {
      --turret->缓存等级;
      if (levels++ % 3 == 2) {
        ++turret->小球个数;
      } else {
        turret->AddItemData(table->GetRandomItemData());
        ++taken;
      }
      turret->重新计算攻击力();
    }
    // Continue after a defeat, as the defeat screen's advert would.
    bool defeated = false;
    for (auto& cube : spawner->Cubes) defeated = defeated || cube->yIndex <= 0;
    if (defeated) {
      EventManager::DispatchEvent("复活");
      h.Step(1);
    }
  }
  EXPECT_GE(taken, 10);
  EXPECT_LT(peakLive, 100u);
  EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace skills_test
