// 芝麻开花: adds 前一个小球属性百分比 % of the newest other live ball's attack, speed and duration (whole
// units of duration only). Built for 生成时触发, where that is the ball spawned before it; nothing when no
// ball lives.
#pragma once

#include "skills/attribute/follow_on_data.h"
#include "skills/skill_base.h"

class 芝麻开花 : public SkillBase {
 public:
  芝麻开花Data _芝麻开花Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
