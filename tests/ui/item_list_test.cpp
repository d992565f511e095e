// The collected-item strip and the tips: rows and counts, the detail popup, taking back one take, and the
// first-time tips panel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game_screens_fixture.h"

namespace screens_test {
namespace {

// Items enter through the turret's AddItemData, which puts a copy of the item's skill into the
// ball template and a row or a higher count into the strip. Clicking a row opens the popup and
// sets the tips' RemoveAction, and the remove button then takes back one copy and one count. The
// game is started in SetUp, so the turret, strip and tips exist before a test body runs.
class ItemListTest : public GameScreensTest {
 protected:
  void SetUp() override { StartGame(); }
  std::shared_ptr<ItemData> Spark() { return items->ItemDatas[0]; }
  std::shared_ptr<ItemData> Storm() { return items->ItemDatas[1]; }
  GameObject& Popup() { return *Tips().信息; }
  // Looks in the strip's own map, not in the scene, so nullptr means that the strip has dropped
  // the key.
  GameObject* Row(const std::string& key) {
    auto it = Strip().Rows().find(key);
    return it == Strip().Rows().end() ? nullptr : it->second.ItemGameObject.Get();
  }
  /// A click on the row's button, then the remove button of the popup as often as asked.
  void ClickRow(const std::string& key) {
    GameObject* row = Row(key);
    // A failed ASSERT leaves this helper only; the calling test carries on after it.
    ASSERT_NE(row, nullptr) << key;
    Tap(*row);
  }
  // The button belongs to the popup and not to a row, so it acts on the row clicked last.
  void PressRemove() { Tap(*InScene("Remove")); }
};

// Rows are merged by item while skills are not: three takes give one row reading 3 but three
// separate copies in the template.
TEST_F(ItemListTest, TakingAnItemThreeTimesGivesOneRowOfThreeAndThreeCopiesOfItsSkill) {
  for (int i = 0; i < 3; ++i) Turret().AddItemData(Spark());
  h.Step(1);
  ASSERT_EQ(StripRows().size(), 1u);
  EXPECT_EQ(RowCount(*StripRows()[0]), "3");
  EXPECT_EQ(CopiesInTemplate(*Spark()), 3u);
  Transform* icon = StripRows()[0]->GetTransform().Find("Icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetGameObject().GetComponent<Image>()->sprite, Spark()->Icon);
  EXPECT_TRUE(StripRows()[0]->ActiveSelf());
}

TEST_F(ItemListTest, ClickingARowShowsTheItemInTheCurrentLanguageColouredByQuality) {
  Turret().AddItemData(Spark());
  Turret().AddItemData(Storm());
  Profile().语言枚举 = 语言枚举::中文;  // read at click time, not at the add
  ClickRow("Storm");
  ASSERT_TRUE(Popup().ActiveSelf());
  EXPECT_EQ(Tips().信息_名字->text, "中Storm");
  EXPECT_EQ(Tips().信息_描述->text, Storm()->描述.at(语言枚举::中文));
  EXPECT_EQ(Tips().信息图标->sprite, Storm()->Icon);
  // Storm has quality 3, and qualities count from 1 while the colour list counts from 0, hence
  // index 2.
  EXPECT_EQ(Popup().GetComponent<Image>()->color, Tips().Colors.at(2));
  // Read straight after the click, while the pop animation is still near its start; the exact
  // scale of 1 is reached after the frames stepped below.
  EXPECT_LT(Popup().GetTransform().LocalScale().x, 1.1f);
  h.Step(30);
  EXPECT_EQ(Popup().GetTransform().LocalScale(), Vec3(1, 1, 1)) << "the pop settles at 1";
}

TEST_F(ItemListTest, QualityOneAndFiveTakeTheFirstAndFifthColour) {
  // Quality 5 reads index 4, so a shorter list has to end the test before that access.
  ASSERT_GE(Tips().Colors.size(), 5u);
  Tips().Show信息("a", "b", 5, nullptr);
  EXPECT_EQ(Popup().GetComponent<Image>()->color, Tips().Colors[4]);
  Tips().Show信息("a", "b", 1, nullptr);
  EXPECT_EQ(Popup().GetComponent<Image>()->color, Tips().Colors[0]);
}

TEST_F(ItemListTest, RemovingCountsDownThenRemovesTheRowThenDoesNothing) {
  Turret().AddItemData(Spark());
  Turret().AddItemData(Spark());
  // The merged record is fetched while both takes are in place. Its 强度 of 2 is 1 + 1, and it stays
  // 2 when a removal leaves one copy in the template.
  const auto record = Turret().GetSkillData<测试技能Data>();
  ClickRow("Spark");
  PressRemove();
  ASSERT_NE(Row("Spark"), nullptr);
  EXPECT_EQ(RowCount(*Row("Spark")), "1");
  EXPECT_EQ(CopiesInTemplate(*Spark()), 1u);
  EXPECT_EQ(record->强度, 2) << "the merged skill data is not undone";
  PressRemove();
  EXPECT_EQ(Row("Spark"), nullptr);
  EXPECT_TRUE(StripRows().empty()) << "the row is destroyed";
  EXPECT_EQ(CopiesInTemplate(*Spark()), 0u);
  EXPECT_TRUE(Popup().ActiveSelf()) << "the popup stays open";
  // Counted before the extra press, because the popup still holds the action of a row that no
  // longer exists.
  const size_t skills = Turret().小球属性.SkillBases->size();
  PressRemove();
  EXPECT_EQ(Turret().小球属性.SkillBases->size(), skills);
  EXPECT_TRUE(StripRows().empty());
}

TEST_F(ItemListTest, ARowMadeAgainHasItsOwnRemoveActionAndTheOldOneDoesNothing) {
  Turret().AddItemData(Spark());
  ClickRow("Spark");
  // A copy of the function outlives the popup's own, which the next row click replaces. The new
  // row has the same key, so the old action must be bound to the row it was made for; going by the
  // name Spark it would lower the new count from 2 to 1.
  const std::function<void()> old = Tips().RemoveAction;
  PressRemove();
  ASSERT_EQ(Row("Spark"), nullptr);

  Turret().AddItemData(Spark());
  Turret().AddItemData(Spark());
  h.Step(1);
  ASSERT_NE(Row("Spark"), nullptr);
  EXPECT_EQ(RowCount(*Row("Spark")), "2");
  old();
  EXPECT_EQ(RowCount(*Row("Spark")), "2") << "the action of the destroyed row";
  EXPECT_EQ(CopiesInTemplate(*Spark()), 2u);
  ClickRow("Spark");
  PressRemove();
  EXPECT_EQ(RowCount(*Row("Spark")), "1");
}

// Matching goes by the skill a copy was made from, not by field values. The list starts as
// authored, Twin, Spark, Twin, all with 强度 1; removing Spark must take index 2 and leave the other
// three in order.
TEST_F(ItemListTest, ARemovalTakesACopyOfThisItemsSkillNotAnEqualSkillOfAnother) {
  // Two items whose skills have equal fields, and a template skill of the same class.
  auto twin = MakeItem("Twin", 1, /*strength=*/1);
  auto authored = std::make_shared<测试技能>();
  authored->强度 = 1;
  Turret().小球属性.SkillBases->push_back(authored);
  Turret().AddItemData(twin);
  Turret().AddItemData(Spark());
  Turret().AddItemData(twin);
  ClickRow("Spark");
  PressRemove();
  // A reference to the live list, so the second removal further down shows through it as well.
  const auto& skills = *Turret().小球属性.SkillBases;
  ASSERT_EQ(skills.size(), 3u);
  EXPECT_EQ(skills[0], authored);
  EXPECT_TRUE(skills[1]->IsCopyOf(*twin->技能));
  EXPECT_TRUE(skills[2]->IsCopyOf(*twin->技能));
  // The first copy in list order goes.
  ClickRow("Twin");
  // Remembers the later Twin copy by address. Once the first copy at index 1 is gone, this same
  // object must have moved from index 2 to index 1.
  const SkillBase* second = skills[2].get();
  PressRemove();
  ASSERT_EQ(skills.size(), 2u);
  EXPECT_EQ(skills[1].get(), second);
}

// Two separate guards: first no action has been set by a click, then the action exists but its
// turret is gone. In both cases the count stays at 1, so a row is not lowered without a skill
// being taken out.
TEST_F(ItemListTest, RemoveBeforeAnyRowWasClickedOrWithoutATurretDoesNothing) {
  Turret().AddItemData(Spark());
  Tips().RemoveItem();
  EXPECT_EQ(RowCount(*Row("Spark")), "1");
  ClickRow("Spark");
  Destroy(&Turret().GetGameObject());
  h.Step(1);
  Tips().RemoveItem();
  ASSERT_NE(Row("Spark"), nullptr);
  EXPECT_EQ(RowCount(*Row("Spark")), "1");
}

TEST_F(ItemListTest, TheCloseControlHidesThePopup) {
  Turret().AddItemData(Spark());
  ClickRow("Spark");
  ASSERT_TRUE(Popup().ActiveSelf());
  // Found below the popup, so a control named Close elsewhere in the scene cannot be pressed by
  // mistake.
  Tap(InScene("信息")->GetTransform().Find("Close")->GetGameObject());
  EXPECT_FALSE(Popup().ActiveSelf());
}

// Has no SetUp that starts the game, because 玩过 must be set in the profile before the start reads
// it.
class TipsPanelTest : public GameScreensTest {};

TEST_F(TipsPanelTest, AProfileThatNeverSawTheTipsSeesThemOnce) {
  Profile().玩过 = false;
  StartGame();
  GameObject& panel = Tips().GetGameObject();
  EXPECT_TRUE(panel.ActiveSelf());
  // The flag is set by showing the panel, before OK is pressed.
  EXPECT_TRUE(Profile().玩过);
  // An object below an inactive parent is not shown, so the popup has to live outside the panel to
  // survive its dismissal.
  EXPECT_FALSE(Tips().信息->GetTransform().IsChildOf(&panel.GetTransform()))
      << "the popup works while the panel is hidden";
  Tap(*InScene("OK"));
  EXPECT_FALSE(panel.ActiveSelf()) << "dismissed";

  // The next game's tips object is hidden before its first frame; the popup still works.
  StartGame();
  EXPECT_FALSE(Tips().GetGameObject().ActiveSelf());
  Tips().Show信息("a", "b", 1, nullptr);
  EXPECT_TRUE(Tips().信息->ActiveSelf());
}

}  // namespace
}  // namespace screens_test

namespace screens_test {
namespace {

// The field's eight columns span the camera's nine-unit width, so the strip lies below the bottom row, where
// no block ever is: every cell of the grid (rows 0 to 13, blocks 0.9 units square) stays uncovered.
class ItemStripPlacement : public ItemListTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ItemStripPlacement, LeavesEveryCellOfTheFieldFree) {
  const auto [width, height] = GetParam();
  Screen::SetSize(width, height);
  for (int i = 0; i < 6; ++i) Strip().AddItem(MakeItem("Item" + std::to_string(i), 1 + i % 5));
  auto strip = Strip().GetGameObject().GetComponent<RectTransform>()->ScreenCorners();
  const float ppu = static_cast<float>(width) / 9.f;
  for (int row = 0; row <= 13; ++row) {
    for (int column = 1; column <= 8; ++column) {
      const float cx = (static_cast<float>(column) - 4.5f) * ppu + static_cast<float>(width) / 2.f;
      const float cy = (static_cast<float>(row) - 6.5f) * ppu + static_cast<float>(height) / 2.f;
      const float half = 0.45f * ppu;
      const bool overlaps = cx + half > strip[0].x && cx - half < strip[2].x && cy + half > strip[0].y &&
                            cy - half < strip[2].y;
      EXPECT_FALSE(overlaps) << "column " << column << ", row " << row;
    }
  }
  // The rows lie inside the strip, which scrolls sideways when they do not all fit.
  for (GameObject* row : StripRows()) {
    auto r = row->GetComponent<RectTransform>()->ScreenCorners();
    EXPECT_GE(r[0].y, strip[0].y - 0.01f);
    EXPECT_LE(r[2].y, strip[2].y + 0.01f);
  }
  auto* scroll = Strip().GetGameObject().GetComponent<ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(scroll->horizontal);
  EXPECT_FALSE(scroll->vertical);
}

INSTANTIATE_TEST_SUITE_P(Screens, ItemStripPlacement,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1080, 2400}),
                         [](const auto& tp) {
                           return std::to_string(tp.param.first) + "x" + std::to_string(tp.param.second);
                         });

}  // namespace
}  // namespace screens_test
