// 横击: every block of the struck block's row within 横击范围 columns takes a hit with the ball, left to
// right.
#pragma once

#include "skills/block_strike/row_strike_data.h"
#include "skills/skill_base.h"

class 横击 : public SkillBase {
 public:
  横击Data _横击Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
