// The item table: the content check on built tables (each broken rule names its item), the load that
// leaves out only what cannot be offered, and the authored table itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <typeindex>

#include "engine/assets/assets.h"
#include "engine/loop/harness.h"
#include "engine/base/log.h"
#include "engine/assets/prefab_reader.h"
#include "skills/attribute/flight_extension.h"
#include "skills/attribute/slow_start.h"
#include "skills/block_strike/column_strike.h"
#include "skills/block_strike/fission.h"
#include "skills/block_strike/keep_course.h"
#include "skills/block_strike/row_strike.h"
#include "skills/item_config.h"
#include "test_names.h"

using namespace engine;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

/// A valid item: quality 1, 横击 at the hit timing with its record, texts in all seven languages.
std::shared_ptr<ItemData> GoodItem(const std::string& name) {
  auto item = std::make_shared<ItemData>();
  item->品质 = 1;
  auto skill = std::make_shared<横击>();
  skill->技能触发时机 = 技能触发时机::命中时触发;
  item->技能 = skill;
  item->技能数据 = std::make_shared<横击Data>();
  for (语言枚举 language : kLanguages) {
    // The language name is appended so that names differ between items and between languages, as
    // in "甲中文" and "甲Français". Two items built with different prefixes therefore never trip the
    // duplicate-name rule, and the expected messages below spell out these strings.
    item->名字[language] = name + std::string(LanguageName(language));
    item->描述[language] = "desc";
  }
  return item;
}

// Only the skill is built here. The caller must also set a fitting 技能数据 on the item, or the record
// left by GoodItem is reported as a second problem.
template <class Skill>
std::shared_ptr<SkillBase> SkillAt(技能触发时机 timing) {
  auto skill = std::make_shared<Skill>();
  skill->技能触发时机 = timing;
  return skill;
}

struct BrokenRule {
  const char* what;
  // Receives two good items and must spoil ItemDatas[1] alone, in a way that breaks exactly one
  // rule.
  std::function<void(ItemConfig&)> breakIt;
  const char* message;  // a part of the one problem reported
  // True where the item cannot be offered at all, such as a bad quality or timing; false for text
  // and record problems, which are reported while the item stays in the table.
  bool leftOut;
};

class ItemCheckTest : public ::testing::TestWithParam<BrokenRule> {};

TEST_P(ItemCheckTest, OneBrokenRuleGivesOneProblemNamingTheItem) {
  ItemConfig table;
  table.ItemDatas = {GoodItem("甲"), GoodItem("乙")};
  // The clean result first ties the problem found later to breakIt. ItemDatas[0] stays a valid
  // quality-1 item throughout, so leaving out the second one does not add the whole-table problem.
  EXPECT_THAT(table.Check(), IsEmpty()) << "the items as built are good";
  GetParam().breakIt(table);
  const std::vector<ItemConfig::Problem> problems = table.Check();
  ASSERT_EQ(problems.size(), 1u) << GetParam().what;
  EXPECT_EQ(problems[0].index, 1u);
  EXPECT_THAT(problems[0].message, HasSubstr("ItemDatas[1] \"乙中文\""));
  EXPECT_THAT(problems[0].message, HasSubstr(GetParam().message));
  EXPECT_EQ(problems[0].leftOut, GetParam().leftOut);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ItemCheckTest,
    ::testing::Values(
        BrokenRule{"quality 0", [](ItemConfig& cfg) { cfg.ItemDatas[1]->品质 = 0; },
                   "品质 0 lies outside 1..5", true},
        BrokenRule{"quality 6", [](ItemConfig& cfg) { cfg.ItemDatas[1]->品质 = 6; },
                   "品质 6 lies outside 1..5", true},
        BrokenRule{"fission at spawn",
                   [](ItemConfig& cfg) {
                     cfg.ItemDatas[1]->技能 = SkillAt<裂变>(技能触发时机::生成时触发);
                     cfg.ItemDatas[1]->技能数据 = std::make_shared<裂变Data>();
                   },
                   "裂变 at 生成时触发: it is built for 命中时触发 or 击杀时触发", true},
        BrokenRule{"fission at death",
                   [](ItemConfig& cfg) {
                     cfg.ItemDatas[1]->技能 = SkillAt<裂变>(技能触发时机::消亡时触发);
                     cfg.ItemDatas[1]->技能数据 = nullptr;
                   },
                   "split again without end", true},
        BrokenRule{
            "a block reader every frame",
            [](ItemConfig& cfg) { cfg.ItemDatas[1]->技能->技能触发时机 = 技能触发时机::刷新时触发; },
            "横击 at 刷新时触发: it is built for 命中时触发 or 击杀时触发, since it reads the struck block",
            true},
        BrokenRule{"the direction reader at spawn",
                   [](ItemConfig& cfg) {
                     cfg.ItemDatas[1]->技能 = SkillAt<勇往直前>(技能触发时机::生成时触发);
                     cfg.ItemDatas[1]->技能数据 = nullptr;
                   },
                   "it reads the direction before the bounce", true},
        BrokenRule{"a speed-up loop every frame",
                   [](ItemConfig& cfg) {
                     cfg.ItemDatas[1]->技能 = SkillAt<缓蓄迅驰>(技能触发时机::刷新时触发);
                     cfg.ItemDatas[1]->技能数据 = std::make_shared<缓蓄迅驰Data>();
                   },
                   "缓蓄迅驰 at 刷新时触发", true},
        BrokenRule{
            "an unknown timing",
            [](ItemConfig& cfg) { cfg.ItemDatas[1]->技能->技能触发时机 = static_cast<技能触发时机>(9); },
            "横击 fires at no known timing (9)", true},
        BrokenRule{"a missing name", [](ItemConfig& cfg) { cfg.ItemDatas[1]->名字.erase(语言枚举::Español); },
                   "no 名字 in Español", false},
        BrokenRule{"an empty description",
                   [](ItemConfig& cfg) {
                     cfg.ItemDatas[1]->描述[语言枚举::日本語] = "";
                     cfg.ItemDatas[1]->描述.erase(语言枚举::Русский);
                   },
                   "no 描述 in 日本語, Русский", false},
        BrokenRule{"a name given twice",
                   [](ItemConfig& cfg) {
                     cfg.ItemDatas[1]->名字[语言枚举::Français] = cfg.ItemDatas[0]->名字[语言枚举::Français];
                   },
                   "名字 \"甲Français\" in Français is also ItemDatas[0]'s", false},
        BrokenRule{"another skill's record",
                   [](ItemConfig& cfg) { cfg.ItemDatas[1]->技能数据 = std::make_shared<纵打Data>(); },
                   "技能数据 is 纵打Data, not 横击's record 横击Data", false},
        BrokenRule{
            "a record for a skill without one",
            [](ItemConfig& cfg) { cfg.ItemDatas[1]->技能 = SkillAt<勇往直前>(技能触发时机::击杀时触发); },
            "技能数据 横击Data given to 勇往直前, which has no record", false}),
    [](const ::testing::TestParamInfo<BrokenRule>& tp) { return test_names::Words(tp.param.what); });

// Both items are valid by themselves, but a roll of 1 admits neither 2 nor 5, so the draw would
// come back empty. The problem belongs to no entry and carries kWholeTable as its index.
TEST(ItemCheck, ATableWithoutAQualityOneItemToOfferIsReported) {
  ItemConfig table;
  table.ItemDatas = {GoodItem("甲"), GoodItem("乙")};
  table.ItemDatas[0]->品质 = 2;
  table.ItemDatas[1]->品质 = 5;
  const auto problems = table.Check();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].index, ItemConfig::kWholeTable);
  EXPECT_THAT(problems[0].message, HasSubstr("no item of quality 1"));

  // A quality-1 item that is left out does not count either.
  table.ItemDatas[0]->品质 = 1;
  // 纵打 at the spawn timing is refused, which yields one problem for the item and a second for the
  // table, since its quality 1 no longer counts. The matching record keeps the total from reaching
  // three.
  table.ItemDatas[0]->技能 = SkillAt<纵打>(技能触发时机::生成时触发);
  table.ItemDatas[0]->技能数据 = std::make_shared<纵打Data>();
  EXPECT_EQ(table.Check().size(), 2u);

  ItemConfig empty;
  ASSERT_EQ(empty.Check().size(), 1u);
  EXPECT_THAT(empty.Check()[0].message, HasSubstr("no item of quality 1"));
}

TEST(ItemCheck, AnItemWithoutNamesIsNamedByItsPlaceAndAnEmptyEntryIsLeftOut) {
  ItemConfig table;
  // The good first item satisfies the quality-1 rule, so only the other two entries can add
  // messages.
  table.ItemDatas = {GoodItem("甲"), nullptr, std::make_shared<ItemData>()};
  table.ItemDatas[2]->品质 = 1;
  table.ItemDatas[2]->名字[语言枚举::English] = "Only English";
  std::vector<std::string> messages;
  for (const auto& p : table.Check()) messages.push_back(p.message);
  // Order matters: problems follow the entries, names before descriptions. The third item is
  // titled by its English name because 中文 is absent, and the null entry gives one message without
  // further checks.
  EXPECT_THAT(messages,
              ::testing::ElementsAre("ItemConfig: ItemDatas[1]: the entry is empty",
                                     HasSubstr("ItemDatas[2] \"Only English\": no 名字 in 中文, 한국어"),
                                     HasSubstr("ItemDatas[2] \"Only English\": no 描述 in 中文")));
}

class ItemTableLoadTest : public ::testing::Test {
 protected:
  ItemTableLoadTest() { AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/false}); }
  Harness h{1, 1.f / 60.f};
};

TEST_F(ItemTableLoadTest, LoadingLogsEveryProblemAndLeavesOutOnlyWhatCannotBeOffered) {
  const char* texts = R"("名字": {"中文": "%", "English": "%", "한국어": "%", "日本語": "%", "Русский": "%",
                                   "Français": "%", "Español": "%"},
                         "描述": {"中文": "d", "English": "d", "한국어": "d", "日本語": "d", "Русский": "d",
                                   "Français": "d", "Español": "d"})";
  auto item = [&](const std::string& name, const std::string& body) {
    std::string t = texts;
    // Each pass replaces the first remaining '%' and searches again from the start, so a name that
    // itself contains '%' would never let the loop end.
    for (size_t at = t.find('%'); at != std::string::npos; at = t.find('%')) t.replace(at, 1, name);
    return "{\"$type\": \"ItemData\", " + body + ", " + t + "}";
  };
  // Five entries, indices 0 to 4: a good item, a null, a quality outside the range, a skill at a
  // refused timing, and an item short of texts. Indices 1 to 3 are to be dropped.
  const std::string json = std::string(R"({"$type": "ItemConfig", "ItemDatas": [)") +
                           item("好", R"("品质": 1, "技能": {"$type": "续命斩杀", "技能触发时机": 2})") +
                           ", null, " + item("六", R"("品质": 6)") + ", " +
                           item("裂", R"("品质": 2, "技能": {"$type": "裂变", "技能触发时机": 0})") + ", " +
                           R"({"$type": "ItemData", "品质": 3, "名字": {"中文": "缺"}})" + "]}";
  LogCapture log;
  auto table = std::dynamic_pointer_cast<ItemConfig>(ReadDataAsset(Json::parse(json), {}));
  ASSERT_NE(table, nullptr) << "never refused for its content";
  ASSERT_EQ(table->ItemDatas.size(), 2u);
  EXPECT_EQ(table->ItemDatas[0]->名字.at(语言枚举::中文), "好");
  EXPECT_EQ(table->ItemDatas[1]->名字.at(语言枚举::中文), "缺") << "missing texts are reported, not left out";
  // The log counts places in the table as written, so "缺" is still ItemDatas[4] although it ends
  // up at index 1 after the removal. Its two problems lack the "left out" ending.
  EXPECT_THAT(log.Errors(),
              ::testing::ElementsAre(
                  "ItemConfig: ItemDatas[1]: the entry is empty; the item is left out",
                  "ItemConfig: ItemDatas[2] \"六\": 品质 6 lies outside 1..5; the item is left out",
                  HasSubstr("ItemDatas[3] \"裂\": 裂变 at 生成时触发"),
                  HasSubstr("ItemDatas[4] \"缺\": no 名字 in English"),
                  HasSubstr("ItemDatas[4] \"缺\": no 描述 in 中文")));
  EXPECT_THAT(log.Errors()[2], ::testing::EndsWith("; the item is left out"));
}

TEST_F(ItemTableLoadTest, TheAuthoredTablePassesTheCheckAndCoversEverySkillAndQuality) {
  LogCapture log;
  auto table = std::dynamic_pointer_cast<ItemConfig>(AssetCatalog::LoadNow("tables/items.json"));
  ASSERT_NE(table, nullptr);
  EXPECT_THAT(log.Errors(), IsEmpty());
  // The captured log and this second check are both needed: loading has already removed items that
  // cannot be offered, so Check would no longer see them.
  for (const auto& problem : table->Check()) ADD_FAILURE() << problem.message;

  std::set<std::string> skills;
  std::map<int, int> qualities;
  for (const auto& item : table->ItemDatas) {
    ASSERT_NE(item->技能, nullptr) << item->名字.at(语言枚举::中文);
    // typeid on the dereferenced pointer gives the dynamic class, not SkillBase, and the registry
    // turns it into the name used below.
    skills.insert(TypeRegistry::Find(std::type_index(typeid(*item->技能)))->name);
    ++qualities[item->品质];
    ASSERT_NE(item->Icon, nullptr) << item->名字.at(语言枚举::中文);
    EXPECT_EQ(item->Icon->width, 128) << item->名字.at(语言枚举::中文);
    // Four bytes per pixel: 128 * 128 * 4 = 65536, so with the width fixed above this also pins
    // the height to 128.
    EXPECT_EQ(item->Icon->rgba.size(), 128u * 128u * 4u);
  }
  // Equality works both ways: a skill without an item fails, and so does one in the table that is
  // not listed here. Several items may share a skill, as the set merges them.
  EXPECT_EQ(skills, (std::set<std::string>{
                        "一个顶俩", "专打精锐", "以柔克刚", "孤立无援", "株连",     "横击",     "纵打",
                        "勇往直前", "裂变",     "众星捧月", "单枪匹马", "唯快不破", "愈战愈勇", "神速迅疾",
                        "续命斩杀", "缓蓄迅驰", "聚沙成塔", "芝麻开花", "薪火相传", "闪电五连", "韬光养晦"}));
  // operator[] yields 0 for a quality that never occurred, so a gap shows up as a failed
  // expectation naming the quality.
  for (int q = 1; q <= 5; ++q) EXPECT_GE(qualities[q], 1) << "quality " << q;
  EXPECT_GE(qualities[1], 4) << "most draws should be able to offer something common";
}

}  // namespace
