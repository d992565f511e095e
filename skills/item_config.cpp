#include "skills/item_config.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <typeindex>

#include "engine/log.h"
#include "engine/random.h"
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
#include "skills/block_strike/double_hit.h"
#include "skills/block_strike/fission.h"
#include "skills/block_strike/isolated_block_strike.h"
#include "skills/block_strike/keep_course.h"
#include "skills/block_strike/low_row_strike.h"
#include "skills/block_strike/row_strike.h"
#include "skills/block_strike/splash.h"
#include "skills/block_strike/tough_block_strike.h"

std::shared_ptr<ItemData> ItemConfig::GetRandomItemData() const {
  const int q = engine::Random::Range(1, 6);
  std::vector<std::shared_ptr<ItemData>> candidates;
  for (const auto& item : ItemDatas) {
    if (item && item->品质 <= q) candidates.push_back(item);
  }
  if (candidates.empty()) {
    engine::Log::Error("ItemConfig: no item of quality " + std::to_string(q) +
                       " or lower to draw; the table needs an item of quality 1");
    return nullptr;
  }
  return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

namespace {

constexpr unsigned Bit(技能触发时机 t) {
  return 1u << static_cast<unsigned>(t);
}
constexpr unsigned kHitOrKill = Bit(技能触发时机::命中时触发) | Bit(技能触发时机::击杀时触发);
constexpr unsigned kAnyTiming = Bit(技能触发时机::生成时触发) | kHitOrKill | Bit(技能触发时机::刷新时触发) |
                                Bit(技能触发时机::消亡时触发);

/// What one skill class allows: its data record's class and the timings its design is built for.
struct SkillRule {
  std::type_index skill;
  std::type_index data;  // typeid(void): the skill has no record
  unsigned timings;
  const char* why;  // why the other timings are excluded
};

const std::vector<SkillRule>& Rules() {
  static const char* const kReadsBlock = "it reads the struck block, which only a hit or a kill passes";
  static const std::vector<SkillRule> rules{
      {typeid(一个顶俩), typeid(void), kHitOrKill, kReadsBlock},
      {typeid(专打精锐), typeid(专打精锐Data), kHitOrKill, kReadsBlock},
      {typeid(以柔克刚), typeid(以柔克刚Data), kHitOrKill, kReadsBlock},
      {typeid(孤立无援), typeid(孤立无援Data), kHitOrKill, kReadsBlock},
      {typeid(株连), typeid(株连Data), kHitOrKill, kReadsBlock},
      {typeid(横击), typeid(横击Data), kHitOrKill, kReadsBlock},
      {typeid(纵打), typeid(纵打Data), kHitOrKill, kReadsBlock},
      {typeid(勇往直前), typeid(void), kHitOrKill,
       "it reads the direction before the bounce, which only a hit or a kill passes"},
      {typeid(裂变), typeid(裂变Data), kHitOrKill, "every new ball would split again without end"},
      {typeid(众星捧月), typeid(众星捧月Data), kAnyTiming, ""},
      {typeid(单枪匹马), typeid(单枪匹马Data), kAnyTiming, ""},
      {typeid(唯快不破), typeid(唯快不破Data), kAnyTiming, ""},
      {typeid(愈战愈勇), typeid(愈战愈勇Data), kAnyTiming, ""},
      {typeid(神速迅疾), typeid(神速迅疾Data), kAnyTiming, ""},
      {typeid(续命斩杀), typeid(续命斩杀Data), kAnyTiming, ""},
      {typeid(缓蓄迅驰), typeid(缓蓄迅驰Data), kAnyTiming & ~Bit(技能触发时机::刷新时触发),
       "every frame would start one more speed-up loop for the rest of the flight"},
      {typeid(聚沙成塔), typeid(聚沙成塔Data), kAnyTiming, ""},
      {typeid(芝麻开花), typeid(芝麻开花Data), kAnyTiming, ""},
      {typeid(薪火相传), typeid(薪火相传Data), kAnyTiming, ""},
      {typeid(闪电五连), typeid(闪电五连Data), kAnyTiming, ""},
      {typeid(韬光养晦), typeid(韬光养晦Data), kAnyTiming, ""},
  };
  return rules;
}

const SkillRule* RuleOf(const SkillBase& skill) {
  const std::type_index type = typeid(skill);
  for (const SkillRule& rule : Rules()) {
    if (rule.skill == type) return &rule;
  }
  return nullptr;  // a class of its own (tests, later skills): nothing to check
}

const char* TimingName(int32_t timing) {
  switch (timing) {
    case 0:
      return "生成时触发";
    case 1:
      return "命中时触发";
    case 2:
      return "击杀时触发";
    case 3:
      return "刷新时触发";
    case 4:
      return "消亡时触发";
    default:
      return nullptr;
  }
}

std::string Allowed(unsigned timings) {
  std::vector<std::string> names;
  for (int32_t t = 0; t <= 4; ++t) {
    if (timings & (1u << t)) names.emplace_back(TimingName(t));
  }
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
    out += names[i];
  }
  return out;
}

std::string ClassName(std::type_index type) {
  const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
  return info ? info->name : type.name();
}

/// "ItemDatas[3] "裂变"": the place, and the Chinese name, else the English one, when the item has one.
std::string ItemLabel(size_t index, const ItemData* item) {
  std::string label = "ItemDatas[" + std::to_string(index) + "]";
  if (!item) return label;
  for (语言枚举 language : {语言枚举::中文, 语言枚举::English}) {
    auto it = item->名字.find(language);
    if (it != item->名字.end() && !it->second.empty()) return label + " \"" + it->second + "\"";
  }
  return label;
}

}  // namespace

std::vector<ItemConfig::Problem> ItemConfig::Check() const {
  std::vector<Problem> problems;
  auto report = [&](size_t index, const std::string& what, bool leftOut) {
    const ItemData* item = index < ItemDatas.size() ? ItemDatas[index].get() : nullptr;
    problems.push_back({index, "ItemConfig: " + ItemLabel(index, item) + ": " + what, leftOut});
  };
  // Where each name was first given, per language.
  std::map<语言枚举, std::map<std::string, size_t>> names;
  bool hasQualityOne = false;

  for (size_t i = 0; i < ItemDatas.size(); ++i) {
    const ItemData* item = ItemDatas[i].get();
    if (!item) {
      report(i, "the entry is empty", true);
      continue;
    }
    bool leftOut = false;
    if (item->品质 < 1 || item->品质 > 5) {
      report(i, "品质 " + std::to_string(item->品质) + " lies outside 1..5", true);
      leftOut = true;
    }
    if (const SkillBase* skill = item->技能.get()) {
      const std::string skillName = ClassName(typeid(*skill));
      const auto timing = static_cast<int32_t>(skill->技能触发时机);
      const SkillRule* rule = RuleOf(*skill);
      if (!TimingName(timing)) {
        report(i, skillName + " fires at no known timing (" + std::to_string(timing) + ")", true);
        leftOut = true;
      } else if (rule && !(rule->timings & (1u << timing))) {
        report(i,
               skillName + " at " + TimingName(timing) + ": it is built for " + Allowed(rule->timings) +
                   ", since " + rule->why,
               true);
        leftOut = true;
      }
      if (rule && item->技能数据) {
        const std::type_info& data = typeid(*item->技能数据);
        if (rule->data == typeid(void)) {
          report(i, "技能数据 " + ClassName(data) + " given to " + skillName + ", which has no record",
                 false);
        } else if (std::type_index(data) != rule->data) {
          report(
              i,
              "技能数据 is " + ClassName(data) + ", not " + skillName + "'s record " + ClassName(rule->data),
              false);
        }
      }
    }
    for (const auto& [field, texts] : {std::pair{"名字", &item->名字}, std::pair{"描述", &item->描述}}) {
      std::vector<std::string> missing;
      for (语言枚举 language : kLanguages) {
        auto it = texts->find(language);
        if (it == texts->end() || it->second.empty()) missing.emplace_back(LanguageName(language));
      }
      if (!missing.empty()) {
        std::string list;
        for (const std::string& m : missing) list += (list.empty() ? "" : ", ") + m;
        report(i, std::string("no ") + field + " in " + list, false);
      }
    }
    for (const auto& [language, name] : item->名字) {
      if (name.empty()) continue;
      auto [first, added] = names[language].emplace(name, i);
      if (!added) {
        report(i,
               "名字 \"" + name + "\" in " + std::string(LanguageName(language)) + " is also ItemDatas[" +
                   std::to_string(first->second) + "]'s",
               false);
      }
    }
    if (!leftOut && item->品质 == 1) hasQualityOne = true;
  }
  if (!hasQualityOne) {
    problems.push_back({kWholeTable,
                        "ItemConfig: no item of quality 1 to offer; a roll of 1 (one draw in five) finds no "
                        "item",
                        false});
  }
  return problems;
}

void ItemConfig::OnLoaded() {
  std::vector<bool> drop(ItemDatas.size(), false);
  for (const Problem& problem : Check()) {
    engine::Log::Error(problem.message + (problem.leftOut ? "; the item is left out" : ""));
    if (problem.leftOut && problem.index < drop.size()) drop[problem.index] = true;
  }
  std::vector<std::shared_ptr<ItemData>> kept;
  for (size_t i = 0; i < ItemDatas.size(); ++i) {
    if (!drop[i]) kept.push_back(ItemDatas[i]);
  }
  ItemDatas = std::move(kept);
}

CV_ASSET(ItemConfig) {
  f("ItemDatas", &ItemConfig::ItemDatas);
}
