// 芝麻开花Data: the share of the newest other ball's attributes that 芝麻开花 adds.
#pragma once

#include "skills/skill_data.h"

class 芝麻开花Data : public SkillData {
 public:
  /// The share, in percent, of the newest other live ball's attributes.
  int 前一个小球属性百分比 = 0;

  void Add(const SkillData& b) override;
};
