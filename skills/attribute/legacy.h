// 薪火相传: every live ball gains this ball's speed, duration and attack times 属性百分比 (a whole factor).
// Built for 消亡时触发: the dying ball has left the live balls, and the others inherit from it.
#pragma once

#include "skills/attribute/legacy_data.h"
#include "skills/skill_base.h"

class 薪火相传 : public SkillBase {
 public:
  薪火相传Data _薪火相传Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
