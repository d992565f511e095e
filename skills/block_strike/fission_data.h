// 裂变Data: how many balls 裂变 splits off.
#pragma once

#include "skills/skill_data.h"

class 裂变Data : public SkillData {
 public:
  /// The balls spawned per firing.
  int 裂变个数 = 0;

  void Add(const SkillData& b) override;
};
