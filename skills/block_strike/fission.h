// 裂变: spawns 裂变个数 copies of the ball, with its current attributes and skills (private state included),
// fanned evenly around its current direction: ball i at (i + 0.5) x (360 / n) - 180 degrees, the step an
// integer division. The copies carry 裂变 too, so it is bound to 命中时触发 or 击杀时触发 only: at the
// other timings every new ball would split again without end.
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// How many balls 裂变 splits off.
class 裂变Data : public SkillDataOf<裂变Data> {
 public:
  /// The balls spawned per firing.
  int 裂变个数 = 0;

  void Merge(const 裂变Data& b);
};

class 裂变 : public SkillOf<裂变, 裂变Data> {
 public:
  static constexpr BuiltFor kBuiltFor = {kHitOrKill, "every new ball would split again without end"};

  裂变Data _裂变Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
