// 孤立无援: a struck block with no block in its eight surrounding cells (cells beyond the grid hold none)
// takes trunc([额外伤害百分比 x 攻击力] / 100) on top.
#pragma once

#include "skills/block_strike/isolated_block_strike_data.h"
#include "skills/skill_base.h"

class 孤立无援 : public SkillBase {
 public:
  孤立无援Data _孤立无援Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
