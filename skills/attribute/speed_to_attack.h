// 唯快不破: sets the attack to the ball's base attack plus 速度转伤害伤百分比 % of its speed. The base is the
// attack at the first firing that finds it not 0; each firing sets the attack anew from it.
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The share of the speed that 唯快不破 adds to the base attack.
class 唯快不破Data : public SkillDataOf<唯快不破Data> {
 public:
  /// The share of the speed, in percent, added to the ball's base attack.
  int 速度转伤害伤百分比 = 0;

  void Merge(const 唯快不破Data& b);
};

class 唯快不破 : public SkillOf<唯快不破, 唯快不破Data> {
 public:
  static constexpr BuiltFor kBuiltFor = {kAnyTiming};

  唯快不破Data _唯快不破Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;

 private:
  /// The base attack; 0 until taken. Per ball; not authored, carried by copies.
  int 开始时攻击力 = 0;
};
