// 芝麻开花: adds 前一个小球属性百分比 % of the newest other live ball's attack, speed and duration (whole
// units of duration only). Built for 生成时触发, where that is the ball spawned before it; nothing when no
// ball lives.
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The share of the newest other ball's attributes that 芝麻开花 adds.
class 芝麻开花Data : public SkillDataOf<芝麻开花Data> {
 public:
  /// The share, in percent, of the newest other live ball's attributes.
  int 前一个小球属性百分比 = 0;

  void Merge(const 芝麻开花Data& b);
};

class 芝麻开花 : public SkillOf<芝麻开花, 芝麻开花Data> {
 public:
  static constexpr BuiltFor kBuiltFor = {kAnyTiming};

  芝麻开花Data _芝麻开花Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
