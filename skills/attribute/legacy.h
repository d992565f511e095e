// 薪火相传: every live ball gains this ball's speed, duration and attack times 属性百分比 (a whole factor).
// Built for 消亡时触发: the dying ball has left the live balls, and the others inherit from it.
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The factor by which 薪火相传 hands the ball's attributes on.
class 薪火相传Data : public SkillDataOf<薪火相传Data> {
 public:
  /// A whole factor (not a percentage): every live ball gains this many times the attributes.
  int 属性百分比 = 0;

  void Merge(const 薪火相传Data& b);
};

class 薪火相传 : public SkillOf<薪火相传, 薪火相传Data> {
 public:
  static constexpr BuiltFor kBuiltFor = {kAnyTiming};

  薪火相传Data _薪火相传Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
