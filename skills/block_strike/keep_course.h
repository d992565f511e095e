// 勇往直前: the ball keeps the direction it had before bouncing off a block (walls still turn it: they fire
// no skill). At 命中时触发 it drives into the same block again while that lives; at 击杀时触发 it passes
// through what it kills.
#pragma once

#include "skills/skill_of.h"

class 勇往直前 : public SkillOf<勇往直前> {
 public:
  static constexpr BuiltFor kBuiltFor = {
      kHitOrKill, "it reads the direction before the bounce, which only a hit or a kill passes"};

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
