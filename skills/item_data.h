// ItemData: one skill item of the level-up choice: its icon, quality, skill, skill data and texts.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/language.h"
#include "engine/assets/asset.h"
#include "engine/render/render.h"
#include "skills/skill_base.h"
#include "skills/skill_data.h"

class ItemData : public engine::Asset {
 public:
  std::shared_ptr<engine::Sprite> Icon;
  /// 1 (lowest) to 5; the draw's filter, and 品质 - 1 indexes the quality colours of the screens. The table
  /// that holds the item checks it (ItemConfig::Check).
  int 品质 = 0;
  /// The skill granted; a master that never runs (the turret takes copies). May be empty.
  std::shared_ptr<SkillBase> 技能;
  /// The tuning merged into the turret's record of the same class. May be empty.
  std::shared_ptr<SkillData> 技能数据;
  std::map<语言枚举, std::string> 名字;
  std::map<语言枚举, std::string> 描述;
};
