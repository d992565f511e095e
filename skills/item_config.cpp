#include "skills/item_config.h"

#include <algorithm>
#include <map>
#include <string>
#include <typeindex>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/serialize/serialize.h"

// Rolls a quality first, then picks evenly among the items at or below it. An item of quality 1 is
// a candidate at every roll, one of quality 5 only when the roll is 5, so low qualities come up
// more often.
std::shared_ptr<ItemData> ItemConfig::GetRandomItemData() const {
  const int q = engine::Random::Range(1, 6);
  std::vector<std::shared_ptr<ItemData>> candidates;
  for (const auto& item : ItemDatas) {
    if (item && item->品质 <= q) candidates.push_back(item);
  }
  // Happens when the roll lies below every item's quality, or the table is empty. Callers must be
  // ready for null.
  if (candidates.empty()) {
    engine::Log::Error("ItemConfig: no item of quality " + std::to_string(q) +
                       " or lower to draw; the table needs an item of quality 1");
    return nullptr;
  }
  // The upper bound of Range is exclusive, so the index stays inside the list; it must not be
  // called with an empty list.
  return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

namespace {

// Takes the raw number because loaded data may hold a value outside the enum. Check uses the null
// answer as its test for an unknown timing.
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

std::string Allowed(TimingSet timings) {
  std::vector<std::string> names;
  for (int32_t t = 0; t <= 4; ++t) {
    if (timings & TimingBit(static_cast<技能触发时机>(t))) names.emplace_back(TimingName(t));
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
  // A class missing from the registry still gets a name, in whatever form the compiler's type_info
  // provides.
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
      // A class that declares no design (one of its own, as in tests) has nothing to be checked against.
      const SkillBase::Design* design = skill->GetDesign();
      if (!TimingName(timing)) {
        report(i, skillName + " fires at no known timing (" + std::to_string(timing) + ")", true);
        leftOut = true;
      } else if (design && !(design->builtFor.timings & TimingBit(skill->技能触发时机))) {
        report(i,
               skillName + " at " + TimingName(timing) + ": it is built for " +
                   Allowed(design->builtFor.timings) + ", since " + design->builtFor.because,
               true);
        leftOut = true;
      }
      if (design && item->技能数据) {
        const std::type_info& data = typeid(*item->技能数据);
        if (design->record == typeid(void)) {
          report(i, "技能数据 " + ClassName(data) + " given to " + skillName + ", which has no record",
                 false);
        } else if (data != design->record) {
          report(i,
                 "技能数据 is " + ClassName(data) + ", not " + skillName + "'s record " +
                     ClassName(design->record),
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
  // Entries are marked first and removed afterwards: erasing during the loop would shift the
  // indices that later problems refer to. Several problems may mark the same entry.
  std::vector<bool> drop(ItemDatas.size(), false);
  for (const Problem& problem : Check()) {
    engine::Log::Error(problem.message + (problem.leftOut ? "; the item is left out" : ""));
    // The range test protects the vector from an index that names no entry, as a whole-table
    // problem may carry.
    if (problem.leftOut && problem.index < drop.size()) drop[problem.index] = true;
  }
  std::vector<std::shared_ptr<ItemData>> kept;
  for (size_t i = 0; i < ItemDatas.size(); ++i) {
    // Kept items stay in their original order, but their indices may be lower than those in the
    // logged messages.
    if (!drop[i]) kept.push_back(ItemDatas[i]);
  }
  ItemDatas = std::move(kept);
}

CV_ASSET(ItemConfig) {
  f.Field("ItemDatas", &ItemConfig::ItemDatas);
}
