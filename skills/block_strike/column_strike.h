// 纵打: every block of the struck block's column within 纵打范围 rows takes a hit with the ball, bottom to
// top.
#pragma once

#include "skills/block_strike/column_strike_data.h"
#include "skills/skill_base.h"

class 纵打 : public SkillBase {
 public:
  纵打Data _纵打Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
