// ItemConfig: the draw by quality and its failure, and the item table as authored content.
#include "skills/item_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "core/config_manager.h"
#include "engine/assets/prefab_reader.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/loop/harness.h"

using namespace engine;

namespace {

/// A skill for the table's content: does nothing.
class 测试空技能 : public SkillBase {
 public:
  int 档位 = 0;
  void SkillBody(小球*, const SkillArgs&) override {}
};
CV_CLASS(测试空技能, SkillBase) {
  f.Field("档位", &测试空技能::档位);
}

class 测试空Data : public SkillData {
 public:
  int 值 = 0;
  // The cast is unchecked, so b must really be a 测试空Data; another record type here would be
  // undefined behaviour.
  void Add(const SkillData& b) override { 值 += static_cast<const 测试空Data&>(b).值; }
};
CV_CLASS(测试空Data, SkillData) {
  f.Field("值", &测试空Data::值);
}

std::shared_ptr<ItemData> Quality(int q) {
  auto item = std::make_shared<ItemData>();
  item->品质 = q;
  return item;
}

class ItemConfigTest : public ::testing::Test {
 protected:
  /// How often each item comes in n draws.
  std::map<const ItemData*, int> Draw(const ItemConfig& table, int n) {
    std::map<const ItemData*, int> counts;
    // Keying by raw pointer merges repeated entries of one item and gives empty draws a nullptr
    // key of their own. The table's shared pointers keep the items alive while the counts are
    // compared.
    for (int i = 0; i < n; ++i) ++counts[table.GetRandomItemData().get()];
    return counts;
  }
  Harness h{11, 1.f / 60.f};
};

TEST_F(ItemConfigTest, ALowQualityItemIsCommonAndAHighOneRare) {
  ItemConfig table;
  table.ItemDatas = {Quality(1), Quality(5)};
  const int n = 20000;
  auto counts = Draw(table, n);
  // Rolls run from 1 to 5 with equal chance. Rolls 1 to 4 admit only the quality-1 item and roll 5
  // admits both, so its share is 4/5 + 1/5 * 1/2 = 0.9, which leaves 0.1 for the other.
  EXPECT_NEAR(counts[table.ItemDatas[0].get()] / double(n), 0.9, 0.01);
  EXPECT_NEAR(counts[table.ItemDatas[1].get()] / double(n), 0.1, 0.01);
}

TEST_F(ItemConfigTest, TheFilterKeepsEveryItemOfTheRolledQualityOrLower) {
  // c(q) = 1, 2, 2, 2, 3 for q = 1..5: the quality-2 item is a candidate on rolls 2 to 5, the quality-5 one
  // on 5.
  ItemConfig table;
  table.ItemDatas = {Quality(1), Quality(2), Quality(5)};
  auto counts = Draw(table, 30000);
  // A candidate gains 1/c(q) on a roll, averaged over the five rolls: (3 * 0.5 + 0.333) / 5 is
  // about 0.367 here, and 0.333 / 5 about 0.067 for the quality-5 item.
  EXPECT_NEAR(counts[table.ItemDatas[1].get()] / 30000.0, (0.5 + 0.5 + 0.5 + 1.0 / 3) / 5, 0.01);
  EXPECT_NEAR(counts[table.ItemDatas[2].get()] / 30000.0, (1.0 / 3) / 5, 0.01);
}

TEST_F(ItemConfigTest, AnItemListedTwiceIsTwiceAsLikely) {
  ItemConfig table;
  auto twice = Quality(1);
  auto once = Quality(1);
  table.ItemDatas = {twice, once, twice};
  auto counts = Draw(table, 30000);
  EXPECT_NEAR(counts[twice.get()] / 30000.0, 2.0 / 3, 0.015);
  // Quality 1 passes the filter on every roll, so no draw may come back empty. count() looks the
  // key up without inserting it, as operator[] would.
  EXPECT_EQ(counts.count(nullptr), 0u);
}

TEST_F(ItemConfigTest, ARollWithoutACandidateGivesNoItemAndOneErrorLine) {
  ItemConfig table;
  table.ItemDatas = {Quality(3)};
  LogCapture log;
  int none = 0;
  for (int i = 0; i < 200; ++i) none += table.GetRandomItemData() == nullptr;
  EXPECT_NEAR(none / 200.0, 0.4, 0.1) << "rolls of 1 and 2";
  ASSERT_EQ(log.Errors().size(), static_cast<size_t>(none)) << "one line per empty roll";
  EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("no item of quality"));

  // Without items a single draw is sure to fail, whatever the roll. Clear drops the lines of the
  // loop above so that just this one is counted.
  ItemConfig empty;
  log.Clear();
  EXPECT_EQ(empty.GetRandomItemData(), nullptr);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(ItemConfigTest, ATableReadsItemsInlineAndByAddressWithTheirSkillsAndData) {
  auto shared = Quality(2);
  const Json j = Json::parse(R"({
    "$type": "ItemConfig",
    "ItemDatas": [
      { "$type": "ItemData", "品质": 1,
        "技能": { "$type": "测试空技能", "技能触发时机": 1, "档位": 4 },
        "技能数据": { "$type": "测试空Data", "值": 3 },
        "名字": { "1": "空", "2": "Nothing" }, "描述": { "2": "Does nothing" } },
      { "asset": "tables/shared_item.json" }
    ]
  })");
  // The resolver knows one address and answers null for others, so the second entry can only be
  // filled by passing on exactly the string in its "asset" key.
  auto asset = ReadDataAsset(j, [&](const std::string& address) -> std::shared_ptr<Asset> {
    return address == "tables/shared_item.json" ? shared : nullptr;
  });
  auto table = std::dynamic_pointer_cast<ItemConfig>(asset);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->ItemDatas.size(), 2u);
  const ItemData& first = *table->ItemDatas[0];
  // The cast to the concrete class proves that "$type" chose the object built; the base pointer
  // alone would not show it.
  auto* skill = dynamic_cast<测试空技能*>(first.技能.get());
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->技能触发时机, 技能触发时机::命中时触发);
  EXPECT_EQ(skill->档位, 4);
  EXPECT_EQ(dynamic_cast<测试空Data&>(*first.技能数据).值, 3);
  EXPECT_EQ(first.名字.at(语言枚举::English), "Nothing");
  EXPECT_EQ(first.描述.at(语言枚举::English), "Does nothing");
  EXPECT_EQ(table->ItemDatas[1], shared) << "an item by address is the loaded asset itself";
}

TEST_F(ItemConfigTest, ATableThatCannotBeReadIsRefusedNamingThePlace) {
  // Content rules (qualities, timings, texts) leave the table loaded; see item_table_test.cpp.
  try {
    // The skill names the base class itself, which cannot stand as a skill. Unlike a broken
    // content rule, this makes the read throw.
    ReadDataAsset(Json::parse(R"({"$type": "ItemConfig", "ItemDatas": [{"$type": "ItemData", "品质": 1,
                                   "技能": {"$type": "SkillBase"}}]})"),
                  {});
    FAIL() << "accepted";
  } catch (const ContentError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("concrete"));
  }
}

TEST_F(ItemConfigTest, TheConfigurationHolderKeepsTheItemTable) {
  const Json j = Json::parse(R"({
    "name": "Config",
    "components": [ { "$type": "ConfigManager",
      "SoundData": { "$type": "SoundData" }, "AchievementsData": { "$type": "AchievementsData" },
      "ItemConfig": { "$type": "ItemConfig", "ItemDatas": [ { "$type": "ItemData", "品质": 1 } ] } } ]
  })");
  GameObject* go = PrefabReader::Build(h.GetScene(), j, {});
  auto* config = go->GetComponent<ConfigManager>();
  ASSERT_NE(config, nullptr);
  ASSERT_NE(config->ItemConfig, nullptr);
  EXPECT_EQ(config->ItemConfig->ItemDatas.size(), 1u);
  EXPECT_EQ(ConfigManager::Instance(), config);
}

}  // namespace
