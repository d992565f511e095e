// The skill base types on the turret and the ball: copies with their private state, the accumulated records
// (GetSkillData, AddItemData) and the merge rule, and the argument list helpers.
#include "skills/skill_base.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/function_library.h"
#include "engine/assets/assets.h"
#include "engine/loop/harness.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "gameplay/ball.h"
#include "gameplay/block.h"
#include "gameplay/turret.h"
#include "skills/item_data.h"
#include "ui/item_list.h"

using namespace engine;

namespace {

/// A record with one field whose merge adds b's.
class 测试加法Data : public SkillData {
 public:
  int 值 = 0;
  // The cast is unchecked, so b must really be a 测试加法Data. The sum grows the receiver and leaves b
  // alone: a record at 3 that merges another at 3 ends at 6.
  void Add(const SkillData& b) override { 值 += static_cast<const 测试加法Data&>(b).值; }
};
CV_CLASS(测试加法Data, SkillData) {
  f.Field("值", &测试加法Data::值);
}

/// A record of a class derived from another record class: a record of its own.
class 测试派生Data : public 测试加法Data {};
CV_CLASS(测试派生Data, 测试加法Data) {}

/// Follows the merge rule and writes down the working value of every firing; counts its firings in a private
/// field that starts at 5.
class 测试合并技能 : public SkillBase {
 public:
  测试加法Data _测试加法Data;
  std::shared_ptr<std::vector<int>> working = std::make_shared<std::vector<int>>();

  void SkillBody(小球*, const SkillArgs&) override {
    测试加法Data d = FunctionLibrary::DeepCopy(_测试加法Data);
    d.Add(*炮台::Instance()->GetSkillData<测试加法Data>());
    working->push_back(d.值);
    ++次数;
  }
  int 次数Value() const { return 次数; }

 private:
  // Not registered as a field either, yet it has to travel with a copy. Starting at 5 rather than
  // 0 tells a copied count from one that was merely zeroed.
  int 次数 = 5;
};
CV_CLASS(测试合并技能, SkillBase) {
  f.Field("_测试加法Data", &测试合并技能::_测试加法Data);
}

class SkillBaseTest : public ::testing::Test {
 protected:
  SkillBaseTest() {
    AssetCatalog::Configure({CV_CONTENT_DIR, false});
    GameObject* go = CreateGameObject("炮台");
    // The batch lives until the constructor ends, so the turret wakes only after its ball template
    // and duration are set.
    Scene::WakeBatch batch(h.GetScene());
    turret = go->AddComponent<炮台>();
    turret->小球GameObject = AssetCatalog::LoadNow("prefabs/ball.json")->TemplateRoot();
    turret->小球属性.持续时间 = 20;
  }
  // Builds an item with either half optional: withSkill = false leaves 技能 null, and std::nullopt
  // leaves 技能数据 null, which is different from data holding 0. The skill gets the fixture's vector,
  // so firings from different items collect in one place.
  std::shared_ptr<ItemData> Item(int skillValue, std::optional<int> dataValue, bool withSkill = true) {
    auto item = std::make_shared<ItemData>();
    item->品质 = 1;
    item->名字[语言枚举::None] = "合并";
    if (withSkill) {
      auto skill = std::make_shared<测试合并技能>();
      skill->_测试加法Data.值 = skillValue;
      skill->working = working;
      item->技能 = skill;
    }
    if (dataValue) {
      auto data = std::make_shared<测试加法Data>();
      data->值 = *dataValue;
      item->技能数据 = data;
    }
    return item;
  }
  /// The working values of the spawn-time firings of one new ball.
  std::vector<int> FireOneBall() {
    working->clear();
    turret->SpawnBall({0, 0, 0}, turret->小球属性, {0, 1, 0});
    // Returned by value, so a later call that clears the vector can't change a result already
    // taken.
    return *working;
  }

  Harness h{3, 1.f / 60.f};
  炮台* turret;
  std::shared_ptr<std::vector<int>> working = std::make_shared<std::vector<int>>();
};

TEST_F(SkillBaseTest, GetSkillDataMakesAZeroRecordOnceAndKeysByTheExactClass) {
  auto record = turret->GetSkillData<测试加法Data>();
  EXPECT_EQ(record->值, 0);
  EXPECT_EQ(turret->SkillDatas.size(), 1u);
  EXPECT_EQ(turret->GetSkillData<测试加法Data>(), record);
  // 测试派生Data adds nothing to its base, so only the exact class can keep the two apart. A lookup
  // that accepted derived classes could hand one record to both and mix their sums.
  auto derived = turret->GetSkillData<测试派生Data>();
  EXPECT_NE(std::static_pointer_cast<SkillData>(derived), std::static_pointer_cast<SkillData>(record));
  EXPECT_EQ(turret->SkillDatas.size(), 2u) << "a derived class does not count as its base";
}

TEST_F(SkillBaseTest, WithTwoRecordsOfOneClassTheLaterOneIsUsedAndGrown) {
  auto early = std::make_shared<测试加法Data>();
  auto late = std::make_shared<测试加法Data>();
  // The null entry in the middle checks that the search passes over empty slots. Reading and
  // merging must settle on the same record, or a skill would read one while items raise the other.
  turret->SkillDatas = {early, nullptr, late};
  EXPECT_EQ(turret->GetSkillData<测试加法Data>(), late);
  turret->AddItemData(Item(0, 4, /*withSkill=*/false));
  EXPECT_EQ(late->值, 4);
  EXPECT_EQ(early->值, 0);
}

TEST_F(SkillBaseTest, TakingAnItemTwiceStacksCopiesAndMergesTheAccumulatedRecord) {
  auto item = Item(2, 3);
  turret->AddItemData(item);
  EXPECT_EQ(turret->GetSkillData<测试加法Data>()->值, 3) << "made from zeros, then the item's data merged";
  // The skill's own 2 plus the accumulated 3.
  EXPECT_THAT(FireOneBall(), ::testing::ElementsAre(5));
  turret->AddItemData(item);
  EXPECT_EQ(turret->GetSkillData<测试加法Data>()->值, 6);
  // The second take merges 3 into 3 and adds a second copy of the skill. Each copy reads the
  // shared record at 6 and adds its own 2, so the list is 8, 8 and not 5, 8.
  EXPECT_THAT(FireOneBall(), ::testing::ElementsAre(8, 8)) << "two copies fire, each with 2 + 6";
  EXPECT_EQ(static_cast<测试加法Data&>(*item->技能数据).值, 3) << "the item is never changed";
  EXPECT_EQ(static_cast<测试合并技能&>(*item->技能)._测试加法Data.值, 2);
  ASSERT_EQ(turret->小球属性.SkillBases->size(), 2u);
  EXPECT_NE((*turret->小球属性.SkillBases)[0], item->技能) << "the template holds copies";
}

TEST_F(SkillBaseTest, DataWithoutASkillRaisesTheRecordASkillWithoutDataUsesIt) {
  turret->AddItemData(Item(0, 7, /*withSkill=*/false));
  // The list itself exists even when no skill was ever granted; it is dereferenced here without a
  // null check.
  EXPECT_TRUE(turret->小球属性.SkillBases->empty());
  turret->AddItemData(Item(1, std::nullopt));
  EXPECT_EQ(turret->GetSkillData<测试加法Data>()->值, 7);
  // The skill has its own 1 and brings no data, so the 7 left by the earlier item is all it finds:
  // 1 + 7 = 8.
  EXPECT_THAT(FireOneBall(), ::testing::ElementsAre(8));
}

TEST_F(SkillBaseTest, ABallsSkillsAreFreshCopiesWithTheirOwnPrivateState) {
  turret->AddItemData(Item(0, std::nullopt));
  小球* ball = turret->SpawnBall({0, 0, 0}, turret->小球属性, {0, 1, 0});
  auto& own = static_cast<测试合并技能&>(*(*ball->小球属性.SkillBases)[0]);
  auto& master = static_cast<测试合并技能&>(*(*turret->小球属性.SkillBases)[0]);
  EXPECT_EQ(own.次数Value(), 6) << "fired once at spawn";
  EXPECT_EQ(master.次数Value(), 5) << "the template's copy never runs";
  // A copy of a copy carries the state as it stands, without running the initialiser again.
  auto again = FunctionLibrary::DeepCopy(ball->小球属性.SkillBases);
  EXPECT_NE(again, ball->小球属性.SkillBases);
  EXPECT_EQ(static_cast<测试合并技能&>(*(*again)[0]).次数Value(), 6);
  // A copy of the record itself shares the list.
  ::小球属性 record = FunctionLibrary::DeepCopy(ball->小球属性);
  EXPECT_EQ(record.SkillBases, ball->小球属性.SkillBases);
}

TEST_F(SkillBaseTest, EveryTakenItemReachesTheItemStripOnce) {
  GameObject* strip = CreateGameObject("ItemList");
  GameObject* row = CreateGameObject("Row");
  CreateGameObject("Count", &row->GetTransform())->AddComponent<Text>();
  CreateGameObject("Icon", &row->GetTransform())->AddComponent<Image>();
  // The row serves as a hidden template, so an active child under the strip must be a copy that
  // the list switched on.
  row->SetActive(false);
  auto* list = strip->AddComponent<ItemList>();
  list->Root = &strip->GetTransform();
  list->Item = row;
  auto icon = std::make_shared<Sprite>();
  auto item = Item(0, std::nullopt, /*withSkill=*/false);
  item->Icon = icon;
  turret->AddItemData(item);
  ASSERT_EQ(strip->GetTransform().ChildCount(), 1u);
  GameObject& made = strip->GetTransform().GetChild(0)->GetGameObject();
  EXPECT_TRUE(made.ActiveSelf());
  EXPECT_EQ(made.GetComponentInChildren<Text>()->text, "1");
  EXPECT_EQ(made.GetTransform().Find("Icon")->GetGameObject().GetComponent<Image>()->sprite, icon);
  turret->AddItemData(item);
  // The same item again raises the count in its existing row from 1 to 2 instead of adding a row.
  EXPECT_EQ(strip->GetTransform().ChildCount(), 1u);
  EXPECT_EQ(made.GetComponentInChildren<Text>()->text, "2");
}

TEST_F(SkillBaseTest, TheListHelpersReadOnlyEntriesOfTheirKind) {
  GameObject* go = CreateGameObject("方块");
  auto* cube = go->AddComponent<方块>();
  const SkillArgs hit{cube, Vec2(0, 1)};
  EXPECT_EQ(SkillBase::StruckCube(hit), cube);
  EXPECT_EQ(SkillBase::DirectionBefore(hit), Vec2(0, 1));
  const SkillArgs empty;
  EXPECT_EQ(SkillBase::StruckCube(empty), nullptr);
  EXPECT_EQ(SkillBase::DirectionBefore(empty), std::nullopt);
  // Two ints fill both positions with the wrong types. The helpers answer with nullptr and
  // nullopt, as for an empty list, instead of throwing, so callers need just one check.
  const SkillArgs wrong{1, 2};
  EXPECT_EQ(SkillBase::StruckCube(wrong), nullptr);
  EXPECT_EQ(SkillBase::DirectionBefore(wrong), std::nullopt);
}

}  // namespace
