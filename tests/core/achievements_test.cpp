// AchievementsData and ConfigManager: the lookup by colour with the unlocked flags, repeats, the alpha
// fix-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/achievements_data.h"
#include "core/config_manager.h"
#include "engine/assets/prefab_reader.h"
#include "engine/loop/harness.h"
#include "online/backend_manager.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Derives the English name from the Chinese one, so a test tells its entries apart by the Chinese
// name alone. The alpha is opaque unless a test passes its own.
AchievementsStruct Entry(uint8_t r, uint8_t g, uint8_t b, const std::string& zh, uint8_t a = 255) {
  return {Color32{r, g, b, a}, {{语言枚举::中文, zh}, {语言枚举::English, zh + " (en)"}}};
}

// The harness is a member, so it exists before the constructor body creates the backend's game
// object.
class AchievementsTest : public ::testing::Test {
 protected:
  AchievementsTest() { backend = CreateGameObject("Backend")->AddComponent<BackendManager>(); }
  // Looks up with at(), which throws for a missing colour instead of adding an empty entry that
  // would hide the mistake.
  const CheckStruct& At(uint8_t r, uint8_t g, uint8_t b) { return data.CheckDic.at(Color32{r, g, b, 255}); }

  Harness h{1, 1.f / 64};
  BackendManager* backend;
  AchievementsData data;
};

TEST_F(AchievementsTest, TheUnlockedListSetsTheFlagsByPosition) {
  data.AchievementsConfigs = {Entry(4, 10, 20, "余烬"), Entry(3, 11, 20, "苔影"), Entry(3, 10, 21, "深潭")};
  // The numbers are positions in the table, here out of order; 7 and -1 lie outside its three
  // entries and must be ignored.
  backend->已经解锁的颜色 = {2, 0, 7, -1};
  data.Init();
  ASSERT_EQ(data.CheckDic.size(), 3u);
  EXPECT_EQ(At(4, 10, 20).Index, 0);
  EXPECT_TRUE(At(4, 10, 20).BUnLock);
  EXPECT_EQ(At(3, 11, 20).Index, 1);
  EXPECT_FALSE(At(3, 11, 20).BUnLock);
  EXPECT_EQ(At(3, 10, 21).Index, 2);
  EXPECT_TRUE(At(3, 10, 21).BUnLock);
}

TEST_F(AchievementsTest, ARepeatedColourKeepsTheFirstEntryAndLogsTheLatersChineseName) {
  data.AchievementsConfigs = {Entry(4, 10, 20, "余烬"), Entry(4, 10, 20, "重复的余烬"),
                              Entry(3, 10, 21, "深潭")};
  // Position 1 is the repeat. It gets no entry of its own, yet it still uses up its number, so the
  // third colour keeps index 2.
  backend->已经解锁的颜色 = {1};
  LogCapture log;
  data.Init();
  EXPECT_THAT(log.Infos(), ElementsAre("重复的余烬"));
  EXPECT_EQ(At(4, 10, 20).Index, 0);
  EXPECT_FALSE(At(4, 10, 20).BUnLock) << "the repeat's number 1 has no entry";
  EXPECT_EQ(At(3, 10, 21).Index, 2);
}

TEST_F(AchievementsTest, InitRebuildsTheLookupAndWorksWithoutAnOnlineService) {
  data.AchievementsConfigs = {Entry(4, 10, 20, "余烬")};
  // A stale, unlocked entry that is not in the table; Init has to drop it.
  data.CheckDic[Color32{9, 9, 9, 255}] = {5, true};
  Destroy(&backend->GetGameObject());
  // The step lets the destruction take effect, so Init runs with no backend to ask for unlocked
  // colours.
  h.Step();
  data.Init();
  ASSERT_EQ(data.CheckDic.size(), 1u);
  EXPECT_FALSE(At(4, 10, 20).BUnLock);
}

TEST_F(AchievementsTest, ColoursDifferingOnlyInAlphaAreDifferentKeysUntilTheFixUp) {
  data.AchievementsConfigs = {Entry(1, 2, 3, "半透明", 128), Entry(1, 2, 3, "不透明")};
  data.Init();
  EXPECT_EQ(data.CheckDic.size(), 2u);
  data.FixUp();
  EXPECT_EQ(data.AchievementsConfigs[0].Color, (Color32{1, 2, 3, 255}));
  EXPECT_EQ(data.AchievementsConfigs[0].Names.at(语言枚举::中文), "半透明");
  // Rebuilt from the fixed list, both entries have alpha 255 and fall on the same key, so one
  // remains.
  data.Init();
  EXPECT_EQ(data.CheckDic.size(), 1u);
}

TEST_F(AchievementsTest, TheConfigurationHolderBuildsTheLookupWhenItWakesWithTheContent) {
  // The two entries cover both written forms of a colour: a list of channels, here with alpha 200,
  // and a hex text, where #030B14 is 3, 11, 20.
  auto table = std::dynamic_pointer_cast<AchievementsData>(
      ReadDataAsset(Json::parse(R"({"$type": "AchievementsData", "AchievementsConfigs": [
        {"Color": [4, 10, 20, 200], "Names": {"中文": "余烬", "English": "Ember"}},
        {"Color": "#030B14", "Names": {"中文": "苔影", "English": "Moss Shade"}}]})"),
                    [](const std::string&) { return nullptr; }));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->AchievementsConfigs[0].Color.a, 255) << "the fix-up runs when the table is read";
  backend->已经解锁的颜色 = {1};
  GameObject* go = CreateGameObject("Config");
  // Kept inactive while the table is assigned; otherwise the component could wake before it has a
  // table to build the lookup from.
  go->SetActive(false);
  auto* config = go->AddComponent<ConfigManager>();
  config->AchievementsData = table;
  go->SetActive(true);
  EXPECT_EQ(ConfigManager::Instance(), config);
  EXPECT_TRUE(table->CheckDic.at(Color32{3, 11, 20, 255}).BUnLock);
  EXPECT_FALSE(table->CheckDic.at(Color32{4, 10, 20, 255}).BUnLock);
}

}  // namespace
