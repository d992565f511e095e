// 愈战愈勇: raises the attack by 增伤百分比 %, compounding with every firing: trunc((1 + p / 100) x 攻击力).
#pragma once

#include "skills/attribute/attack_growth_data.h"
#include "skills/skill_base.h"

class 愈战愈勇 : public SkillBase {
 public:
  愈战愈勇Data _愈战愈勇Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
