// 唯快不破: sets the attack to the ball's base attack plus 速度转伤害伤百分比 % of its speed. The base is the
// attack at the first firing that finds it not 0; each firing sets the attack anew from it.
#pragma once

#include "skills/attribute/speed_to_attack_data.h"
#include "skills/skill_base.h"

class 唯快不破 : public SkillBase {
 public:
  唯快不破Data _唯快不破Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;

 private:
  /// The base attack; 0 until taken. Per ball; not authored, carried by copies.
  int 开始时攻击力 = 0;
};
