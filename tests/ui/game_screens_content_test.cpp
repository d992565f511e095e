// The in-game screens as the game-scene content authors them: every label's key is in the language table,
// the choice buttons have all their entries, and the screens that must wake to hide themselves are active.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/language_data.h"
#include "game_screens_fixture.h"
#include "ui/language_text.h"

namespace screens_test {
namespace {

// Checks the game-scene prefab as authored data: the constructor loads it and the language table,
// and the tests walk the template without instantiating it or running a frame. Active flags and
// button bindings are therefore the authored ones, before anything wakes. All gathers the
// components of a type, inactive objects included, and One expects a single match. Root and HasKey
// dereference what was loaded, so they need the loads to have succeeded.
class GameScreensContentTest : public ::testing::Test {
 protected:
  GameScreensContentTest() {
    AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/false});
    Settings::Reset();
    scene = AssetCatalog::LoadNow("prefabs/game_scene.json");
    // An asset of another type also ends up as null here, which the first test's ASSERT_NE
    // catches.
    table = std::dynamic_pointer_cast<LanguageData>(AssetCatalog::LoadNow("tables/languages.json"));
  }
  ~GameScreensContentTest() override { Settings::Reset(); }

  GameObject& Root() { return *scene->TemplateRoot(); }
  template <class T>
  std::vector<T*> All() {
    return Root().GetComponentsInChildren<T>(/*includeInactive=*/true);
  }
  template <class T>
  T& One() {
    // at(0) throws on an empty result, which ends the test; with several, the count is reported
    // and the first is used.
    auto found = All<T>();
    EXPECT_EQ(found.size(), 1u);
    return *found.at(0);
  }
  bool HasKey(const std::string& key) { return table->Languages.count(key) > 0; }

  // Declared before the assets, so it exists before they load and outlives them.
  Harness h{1};
  std::shared_ptr<Asset> scene;
  std::shared_ptr<LanguageData> table;
};

TEST_F(GameScreensContentTest, EveryLabelsKeyIsInTheLanguageTable) {
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(table, nullptr);
  const auto labels = All<LanguageText>();
  // Keeps the loop below from passing on a prefab with few or no labels.
  EXPECT_GE(labels.size(), 20u);
  for (LanguageText* label : labels) {
    EXPECT_TRUE(HasKey(label->要显示的文字)) << label->GetGameObject().Name() << ": " << label->要显示的文字;
    EXPECT_NE(label->GetGameObject().GetComponent<Text>(), nullptr) << label->要显示的文字;
  }
}

TEST_F(GameScreensContentTest, EveryChoiceButtonHasItsNineColoursFourIconsAndEightKeys) {
  ChooseUI& choose = One<ChooseUI>();
  EXPECT_TRUE(choose.GetGameObject().ActiveSelf()) << "it wakes with the content and hides itself";
  ASSERT_EQ(choose.ItemButtons.size(), 3u);
  for (const auto& handle : choose.ItemButtons) {
    ASSERT_TRUE(handle);
    ItemButton& button = *handle;
    EXPECT_EQ(button.Colors.size(), 9u);
    ASSERT_EQ(button.Icons.size(), 4u);
    for (const auto& icon : button.Icons) {
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(icon->width, 128);
      EXPECT_EQ(icon->height, 128);
    }
    // The two lists run in parallel: entry 3 pairs 小球+1 with 每轮多发射一个小球. ElementsAre checks the
    // order as well as the contents.
    EXPECT_THAT(button.名字id, ::testing::ElementsAre("攻击力+1", "速度+1", "持续时间+1", "小球+1"));
    EXPECT_THAT(button.描述id, ::testing::ElementsAre("小球的攻击力增加1", "小球的速度增加1",
                                                      "小球的持续时间增加1", "每轮多发射一个小球"));
    for (const auto& key : button.名字id) EXPECT_TRUE(HasKey(key)) << key;
    for (const auto& key : button.描述id) EXPECT_TRUE(HasKey(key)) << key;
    EXPECT_TRUE(button.名字 && button.描述 && button.Icon);
    EXPECT_NE(button.GetGameObject().GetComponent<Image>(), nullptr) << "its background";
    auto* click = button.GetGameObject().GetComponent<CustomButton>();
    ASSERT_NE(click, nullptr);
    ASSERT_EQ(click->ClickEvent.Bindings().size(), 1u);
    EXPECT_EQ(click->ClickEvent.Bindings()[0].method, "ChooseItem");
    // The click must go to this button itself; a binding to a neighbour would choose the
    // neighbour's offer.
    EXPECT_TRUE(click->ClickEvent.Bindings()[0].target == &button);
  }
  // The icons are distinct pictures.
  std::set<std::vector<uint8_t>> pictures;
  // Equal pixel data collapses in the set, so four entries left mean four different pictures.
  for (const auto& icon : choose.ItemButtons[0]->Icons) pictures.insert(icon->rgba);
  EXPECT_EQ(pictures.size(), 4u);
}

TEST_F(GameScreensContentTest, TheOtherScreensHaveEveryPartTheirCodeReads) {
  DefaultUI& defeat = One<DefaultUI>();
  EXPECT_TRUE(defeat.GetGameObject().ActiveSelf()) << "it wakes with the content and hides itself";
  EXPECT_TRUE(defeat.当前层数 && defeat.最好成绩 && defeat.新解锁颜色 && defeat.R && defeat.G && defeat.B &&
              defeat.当前颜色);

  TipsUI& tips = One<TipsUI>();
  EXPECT_GE(tips.Colors.size(), 5u);
  ASSERT_TRUE(tips.信息);
  EXPECT_FALSE(tips.信息->ActiveSelf());
  EXPECT_NE(tips.信息->GetComponent<Image>(), nullptr);
  // With the panel outside the tips object, its visibility does not depend on that object's active
  // state.
  EXPECT_FALSE(tips.信息->GetTransform().IsChildOf(&tips.GetTransform()));
  EXPECT_TRUE(tips.信息_名字 && tips.信息_描述 && tips.信息图标);

  ItemList& strip = One<ItemList>();
  ASSERT_TRUE(strip.Root && strip.Item);
  // The strip's rows are read as the children of this root, so a template parked here would be
  // counted as a row.
  EXPECT_EQ(strip.Root->ChildCount(), 0u) << "the root holds only rows";
  EXPECT_FALSE(strip.Item->ActiveSelf());
  EXPECT_NE(strip.Item->GetComponent<CustomButton>(), nullptr);
  // The template is inactive, so the search has to include inactive objects.
  EXPECT_NE(strip.Item->GetComponentInChildren<Text>(true), nullptr);
  ASSERT_NE(strip.Item->GetTransform().Find("Icon"), nullptr);
  EXPECT_NE(strip.Item->GetTransform().Find("Icon")->GetGameObject().GetComponent<Image>(), nullptr);

  BallInformationView& info = One<BallInformationView>();
  EXPECT_FALSE(info.GetGameObject().ActiveSelf()) << "opened by its control";
  EXPECT_TRUE(info.攻击力 && info.速度 && info.持续时间 && info.个数 && info.当前小球颜色);
}

}  // namespace
}  // namespace screens_test
