// 专打精锐: a struck block that has come down to row 超出行数 or lower takes 额外伤害百分比 % of the ball's
// attack on top: trunc(p / 100 x 攻击力).
#pragma once

#include "skills/block_strike/low_row_strike_data.h"
#include "skills/skill_base.h"

class 专打精锐 : public SkillBase {
 public:
  专打精锐Data _专打精锐Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
