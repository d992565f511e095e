// 聚沙成塔: sets the attack to the ball's base attack plus trunc([加成比例 x live balls] / 100); the base as
// in 唯快不破.
#pragma once

#include "skills/attribute/crowd_attack_data.h"
#include "skills/skill_base.h"

class 聚沙成塔 : public SkillBase {
 public:
  聚沙成塔Data _聚沙成塔Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;

 private:
  /// The base attack; 0 until taken. Per ball; not authored, carried by copies.
  int 开始时攻击力 = 0;
};
