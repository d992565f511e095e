// 薪火相传Data: the factor by which 薪火相传 hands the ball's attributes on.
#pragma once

#include "skills/skill_data.h"

class 薪火相传Data : public SkillData {
 public:
  /// A whole factor (not a percentage): every live ball gains this many times the attributes.
  int 属性百分比 = 0;

  void Add(const SkillData& b) override;
};
