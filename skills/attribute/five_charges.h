// 闪电五连: on the first five firings of each ball, attack and speed each gain (1 + 属性百分比 / 100) times
// themselves: with 0 every charge doubles them. A ball split off by 裂变 keeps its parent's charges.
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The gain of each of the five charges of 闪电五连.
class 闪电五连Data : public SkillDataOf<闪电五连Data> {
 public:
  /// Each charge adds (100 + this) percent of the attack and of the speed.
  int 属性百分比 = 0;

  void Merge(const 闪电五连Data& b);
};

class 闪电五连 : public SkillOf<闪电五连, 闪电五连Data> {
 public:
  static constexpr BuiltFor kBuiltFor = {kAnyTiming};

  闪电五连Data _闪电五连Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;

 private:
  /// The charges left. Per ball; not authored, carried by copies.
  int num = 5;
};
