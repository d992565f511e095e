// 一个顶俩: the struck block takes a second hit with the ball's full attack. On a block the ball's own hit
// has already killed it does nothing, so it is built for 命中时触发.
#pragma once

#include "skills/skill_of.h"

class 一个顶俩 : public SkillOf<一个顶俩> {
 public:
  static constexpr BuiltFor kBuiltFor = kOnTheStruckBlock;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
