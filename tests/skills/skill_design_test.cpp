// What every skill declares for the item table (its record class and timings), and the merge rule of every
// record, with the one type check that all records share.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/serialize/serialize.h"
#include "skills/attribute/attack_growth.h"
#include "skills/attribute/attack_per_second.h"
#include "skills/attribute/crowd_attack.h"
#include "skills/attribute/five_charges.h"
#include "skills/attribute/flight_extension.h"
#include "skills/attribute/follow_on.h"
#include "skills/attribute/lead_ball.h"
#include "skills/attribute/legacy.h"
#include "skills/attribute/lone_ball.h"
#include "skills/attribute/slow_start.h"
#include "skills/attribute/speed_growth.h"
#include "skills/attribute/speed_to_attack.h"
#include "skills/block_strike/column_strike.h"
#include "skills/block_strike/fission.h"
#include "skills/block_strike/isolated_block_strike.h"
#include "skills/block_strike/low_row_strike.h"
#include "skills/block_strike/row_strike.h"
#include "skills/block_strike/splash.h"
#include "skills/block_strike/tough_block_strike.h"

using namespace engine;

namespace {

TEST(SkillDesign, EverySkillDeclaresItsTimingsAndARecordNamedAfterIt) {
  const std::vector<std::string> skills{
      "一个顶俩", "专打精锐", "以柔克刚", "孤立无援", "株连",     "横击",     "纵打",
      "勇往直前", "裂变",     "众星捧月", "单枪匹马", "唯快不破", "愈战愈勇", "神速迅疾",
      "续命斩杀", "缓蓄迅驰", "聚沙成塔", "芝麻开花", "薪火相传", "闪电五连", "韬光养晦"};
  int withRecord = 0;
  for (const std::string& name : skills) {
    SCOPED_TRACE(name);
    const TypeInfo* info = TypeRegistry::Find(name);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->makeObject);
    auto skill = std::dynamic_pointer_cast<SkillBase>(info->makeObject());
    ASSERT_NE(skill, nullptr);
    const SkillBase::Design* design = skill->GetDesign();
    ASSERT_NE(design, nullptr) << "the item table would check nothing of it";
    EXPECT_NE(design->builtFor.timings & kAnyTiming, 0u) << "built for no timing";
    if (design->builtFor.timings != kAnyTiming) {
      EXPECT_STRNE(design->builtFor.because, "") << "the item table's error line says why";
    }
    if (design->record == typeid(void)) continue;
    ++withRecord;
    const TypeInfo* record = TypeRegistry::Find(design->record);
    ASSERT_NE(record, nullptr) << "the record class is registered, so items can author it";
    EXPECT_EQ(record->name, name + "Data");
    ASSERT_TRUE(record->makeObject);
    EXPECT_NE(std::dynamic_pointer_cast<SkillData>(record->makeObject()), nullptr);
  }
  EXPECT_EQ(withRecord, 19) << "all but 一个顶俩 and 勇往直前";
}

TEST(SkillDesign, ARecordOfAnotherClassIsLeftOutOfTheMerge) {
  横击Data row;
  row.横击范围 = 3;
  纵打Data column;
  column.纵打范围 = 4;
  static_cast<SkillData&>(row).Add(column);
  EXPECT_EQ(row.横击范围, 3);
  EXPECT_EQ(column.纵打范围, 4);
}

/// One record's merge: fields set from `own` and `other`, `other` merged into `own`; the merged fields.
using Merging = std::function<std::vector<int>(const std::vector<int>& own, const std::vector<int>& other)>;

template <class R>
Merging MergeOf(std::vector<int R::*> fields) {
  return [fields](const std::vector<int>& own, const std::vector<int>& other) {
    R a, b;
    for (size_t i = 0; i < fields.size(); ++i) {
      a.*fields[i] = own[i];
      b.*fields[i] = other[i];
    }
    static_cast<SkillData&>(a).Add(b);
    std::vector<int> merged;
    for (size_t i = 0; i < fields.size(); ++i) {
      merged.push_back(a.*fields[i]);
      EXPECT_EQ(b.*fields[i], other[i]) << "b is left as it is";
    }
    return merged;
  };
}

struct MergeCase {
  const char* name;
  Merging merge;
  std::vector<int> own, other, merged;
};

class RecordMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(RecordMergeTest, FollowsTheRecordsRule) {
  const MergeCase& c = GetParam();
  EXPECT_EQ(c.merge(c.own, c.other), c.merged);
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordMergeTest,
    ::testing::Values(
        MergeCase{"LowRowStrike",
                  MergeOf<专打精锐Data>({&专打精锐Data::超出行数, &专打精锐Data::额外伤害百分比}),
                  {5, -30},
                  {7, 10},
                  {12, -20}},
        MergeCase{"ToughBlockStrike",
                  MergeOf<以柔克刚Data>({&以柔克刚Data::大于我多少倍, &以柔克刚Data::造成敌人当前百分比伤害}),
                  {5, -30},
                  {7, 10},
                  {12, -20}},
        MergeCase{
            "IsolatedBlockStrike", MergeOf<孤立无援Data>({&孤立无援Data::额外伤害百分比}), {5}, {7}, {12}},
        MergeCase{"Splash", MergeOf<株连Data>({&株连Data::株连范围}), {5}, {7}, {12}},
        MergeCase{"RowStrikeStopsAt8", MergeOf<横击Data>({&横击Data::横击范围}), {5}, {5}, {8}},
        MergeCase{"RowStrikeBelowTheCap", MergeOf<横击Data>({&横击Data::横击范围}), {-3}, {5}, {2}},
        MergeCase{"ColumnStrikeStopsAt14", MergeOf<纵打Data>({&纵打Data::纵打范围}), {10}, {10}, {14}},
        MergeCase{"Fission", MergeOf<裂变Data>({&裂变Data::裂变个数}), {5}, {7}, {12}},
        MergeCase{"FissionSaturates", MergeOf<裂变Data>({&裂变Data::裂变个数}), {INT_MAX}, {1}, {INT_MAX}},
        MergeCase{"LeadBallCutStaysAtLeast0",
                  MergeOf<众星捧月Data>({&众星捧月Data::增伤百分比, &众星捧月Data::减伤百分比}),
                  {-30, -30},
                  {10, 10},
                  {-20, 0}},
        MergeCase{"LeadBallAdds",
                  MergeOf<众星捧月Data>({&众星捧月Data::增伤百分比, &众星捧月Data::减伤百分比}),
                  {5, 5},
                  {7, 7},
                  {12, 12}},
        MergeCase{"LoneBall", MergeOf<单枪匹马Data>({&单枪匹马Data::属性倍数}), {5}, {7}, {12}},
        MergeCase{
            "SpeedToAttack", MergeOf<唯快不破Data>({&唯快不破Data::速度转伤害伤百分比}), {5}, {7}, {12}},
        MergeCase{"AttackGrowth", MergeOf<愈战愈勇Data>({&愈战愈勇Data::增伤百分比}), {5}, {7}, {12}},
        MergeCase{"SpeedGrowth", MergeOf<神速迅疾Data>({&神速迅疾Data::加速百分比}), {5}, {7}, {12}},
        MergeCase{"FlightExtension", MergeOf<续命斩杀Data>({&续命斩杀Data::延时值}), {5}, {7}, {12}},
        MergeCase{"SlowStartCutStaysAtLeast0",
                  MergeOf<缓蓄迅驰Data>({&缓蓄迅驰Data::减速百分比, &缓蓄迅驰Data::每秒增速百分比}),
                  {-30, -30},
                  {10, 10},
                  {0, -20}},
        MergeCase{"CrowdAttack", MergeOf<聚沙成塔Data>({&聚沙成塔Data::加成比例}), {5}, {7}, {12}},
        MergeCase{"FollowOn", MergeOf<芝麻开花Data>({&芝麻开花Data::前一个小球属性百分比}), {5}, {7}, {12}},
        MergeCase{"Legacy", MergeOf<薪火相传Data>({&薪火相传Data::属性百分比}), {5}, {7}, {12}},
        MergeCase{"FiveCharges", MergeOf<闪电五连Data>({&闪电五连Data::属性百分比}), {5}, {7}, {12}},
        MergeCase{
            "AttackPerSecond", MergeOf<韬光养晦Data>({&韬光养晦Data::攻击力增加百分比}), {5}, {7}, {12}}),
    [](const ::testing::TestParamInfo<MergeCase>& tp) { return std::string(tp.param.name); });

}  // namespace
