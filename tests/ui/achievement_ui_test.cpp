// The achievement list: one row per unlocked colour in unlock order, tinted and labelled with its name and
// values; rows are reused and never hidden by a refresh.
#include "ui/achievement_ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/achievements_data.h"
#include "core/config_manager.h"
#include "core/event_manager.h"
#include "engine/loop/harness.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "online/backend_manager.h"

using namespace engine;

namespace {

AchievementsStruct Colour(Color32 c, LocalizedTexts names) {
  return {c, std::move(names)};
}

class AchievementListTest : public ::testing::Test {
 protected:
  AchievementListTest() {
    EventManager::RemoveAllEvents();
    GameObject* services = CreateGameObject("services");
    backend = services->AddComponent<BackendManager>();
    backend->UserData = std::make_shared<UserData>();
    backend->UserData->语言枚举 = 语言枚举::中文;
    auto table = std::make_shared<AchievementsData>();
    // The unlock list holds indices into this table. Entry 1 is the only one with a French name,
    // for the language fallback, and entry 3 the only one with an alpha other than 255, for the
    // tint.
    table->AchievementsConfigs = {
        Colour({255, 0, 0, 255}, {{语言枚举::中文, "纯红"}, {语言枚举::English, "Pure Red"}}),
        Colour({0, 128, 0, 255},
               {{语言枚举::中文, "绿"}, {语言枚举::English, "Green"}, {语言枚举::Français, "Vert"}}),
        Colour({12, 7, 200, 255}, {{语言枚举::中文, "蓝"}, {语言枚举::English, "Blue"}}),
        Colour({3, 10, 20, 128}, {{语言枚举::中文, "夜"}, {语言枚举::English, "Night"}}),
    };
    {
      // The table must be in place before ConfigManager wakes, so both happen inside one batch.
      Scene::WakeBatch batch(h.GetScene());
      services->AddComponent<ConfigManager>()->AchievementsData = table;
    }

    GameObject* canvas = CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    holder = CreateGameObject("AchievementUI", &canvas->GetTransform());
    // Kept inactive while the tree is built, so AchievementUI doesn't wake before its references
    // are set and the test has filled the unlock list. Wake() switches it on.
    holder->SetActive(false);
    GameObject* view = CreateGameObject("Scroll", &holder->GetTransform());
    // The view is 400 high and a row 160, so two rows (320) fit and three (480) already overflow.
    // The scrolling test depends on this.
    view->AddComponent<RectTransform>()->sizeDelta = {960, 400};
    view->AddComponent<Mask>();
    GameObject* rootObject = CreateGameObject("Root", &view->GetTransform());
    auto* rootRect = rootObject->AddComponent<RectTransform>();
    // Anchored across the top edge with the pivot at the top, so the content grows downwards as
    // rows are added and position 1 means the top.
    rootRect->anchorMin = {0, 1};
    rootRect->anchorMax = {1, 1};
    rootRect->pivot = {0.5f, 1};
    rootRect->sizeDelta = {0, 0};
    rootObject->AddComponent<ListLayout>();
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = rootRect;
    root = &rootObject->GetTransform();

    // Placed beside the scroll view and not under Root, so ChildCount() of Root counts rows alone.
    item = CreateGameObject("Item", &holder->GetTransform());
    item->SetActive(false);
    item->AddComponent<RectTransform>()->sizeDelta = {960, 160};
    item->AddComponent<Image>();
    CreateGameObject("Label", &item->GetTransform())->AddComponent<Text>();

    list = holder->AddComponent<AchievementUI>();
    list->ScrollRect = scroll;
    list->Root = root;
    list->Item = item;
  }

  void Wake() { holder->SetActive(true); }
  GameObject& Row(size_t i) const { return root->GetChild(i)->GetGameObject(); }
  // The true includes inactive objects, so a label can be read even from a row that is hidden.
  std::string Label(size_t i) const { return Row(i).GetComponentInChildren<Text>(true)->text; }
  Color Tint(size_t i) const { return Row(i).GetComponent<Image>()->color; }

  Harness h{1};
  BackendManager* backend = nullptr;
  GameObject* holder = nullptr;
  GameObject* item = nullptr;
  ScrollRect* scroll = nullptr;
  Transform* root = nullptr;
  AchievementUI* list = nullptr;
};

TEST_F(AchievementListTest, RowsFollowTheUnlockOrderWithTintNameAndValues) {
  backend->已经解锁的颜色 = {2, 0};
  Wake();
  ASSERT_EQ(root->ChildCount(), 2u);
  EXPECT_EQ(Label(0), "蓝<br><size=-20>RGB(12,7,200)</size>");
  EXPECT_EQ(Label(1), "纯红<br><size=-20>RGB(255,0,0)</size>");
  EXPECT_EQ(Tint(0), (Color{12 / 255.f, 7 / 255.f, 200 / 255.f, 1}));
  EXPECT_TRUE(Row(0).ActiveSelf());
  EXPECT_FALSE(item->ActiveSelf()) << "the template stays hidden";
  EXPECT_EQ(AchievementUI::Instance(), list);
}

TEST_F(AchievementListTest, TheTintTakesEveryByteOverTwoHundredFiftyFiveAlphaIncluded) {
  // Loaded tables carry alpha 255; the list passes on whatever the table holds.
  backend->已经解锁的颜色 = {3};
  Wake();
  // Alpha is divided like the other channels: 128 / 255 is about 0.502, not forced to 1.
  EXPECT_EQ(Tint(0), (Color{3 / 255.f, 10 / 255.f, 20 / 255.f, 128 / 255.f}));
}

TEST_F(AchievementListTest, ALanguageWithoutANameFallsBackToEnglish) {
  // Set before Wake(), since the labels are written when the list refreshes. Entry 0 has no French
  // name and shows the English one, while entry 1 shows its own, so the fallback is decided per
  // entry and not for the whole list.
  backend->UserData->语言枚举 = 语言枚举::Français;
  backend->已经解锁的颜色 = {0, 1};
  Wake();
  EXPECT_EQ(Label(0), "Pure Red<br><size=-20>RGB(255,0,0)</size>");
  EXPECT_EQ(Label(1), "Vert<br><size=-20>RGB(0,128,0)</size>");
}

TEST_F(AchievementListTest, ARefreshReusesRowsAndLeavesThoseBeyondTheListAsTheyWere) {
  backend->已经解锁的颜色 = {0, 1, 2};
  Wake();
  backend->已经解锁的颜色 = {1};
  // With one unlock left, only row 0 is rewritten, from entry 0 to entry 1. Row 1 reads the same
  // because it already showed entry 1, and row 2 keeps entry 2 and stays visible.
  list->Refresh成就();
  ASSERT_EQ(root->ChildCount(), 3u);
  EXPECT_EQ(Label(0), "绿<br><size=-20>RGB(0,128,0)</size>");
  EXPECT_EQ(Label(1), "绿<br><size=-20>RGB(0,128,0)</size>");
  EXPECT_EQ(Label(2), "蓝<br><size=-20>RGB(12,7,200)</size>");
  EXPECT_TRUE(Row(2).ActiveSelf());
}

TEST_F(AchievementListTest, AnEmptyListLeavesTheRowsAndScrollsToTheTop) {
  // Repeated indices get a row each. Six rows of 160 make 960 against a view of 400, so there is
  // room to scroll away from the top.
  backend->已经解锁的颜色 = {0, 1, 2, 3, 0, 1};
  Wake();
  scroll->SetVerticalNormalizedPosition(0.f);
  // Confirms that the list really left the top; otherwise the final check for 1 would pass without
  // the refresh doing anything.
  ASSERT_LT(scroll->VerticalNormalizedPosition(), 0.01f);
  backend->已经解锁的颜色.clear();
  list->Refresh成就();
  EXPECT_EQ(root->ChildCount(), 6u);
  EXPECT_EQ(Label(0), "纯红<br><size=-20>RGB(255,0,0)</size>");
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.f);
}

TEST_F(AchievementListTest, AnIndexOutsideTheTableKeepsItsRowAndIsOneErrorLine) {
  backend->已经解锁的颜色 = {9, 1};
  // Has to exist before Wake(), because the error is logged during the first refresh.
  LogCapture log;
  Wake();
  EXPECT_EQ(log.Errors().size(), 1u);
  ASSERT_EQ(root->ChildCount(), 2u);
  // The table has four entries, so 9 is out of range. Its row is still made, which keeps later
  // rows in step with the unlock list, but it stays hidden, and the loop goes on to fill row 1.
  EXPECT_FALSE(Row(0).ActiveSelf());
  EXPECT_EQ(Label(1), "绿<br><size=-20>RGB(0,128,0)</size>");
}

}  // namespace
