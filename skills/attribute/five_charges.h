// 闪电五连: on the first five firings of each ball, attack and speed each gain (1 + 属性百分比 / 100) times
// themselves: with 0 every charge doubles them. A ball split off by 裂变 keeps its parent's charges.
#pragma once

#include "skills/attribute/five_charges_data.h"
#include "skills/skill_base.h"

class 闪电五连 : public SkillBase {
 public:
  闪电五连Data _闪电五连Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;

 private:
  /// The charges left. Per ball; not authored, carried by copies.
  int num = 5;
};
