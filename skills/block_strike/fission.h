// 裂变: spawns 裂变个数 copies of the ball, with its current attributes and skills (private state included),
// fanned evenly around its current direction: ball i at (i + 0.5) x (360 / n) - 180 degrees, the step an
// integer division. The copies carry 裂变 too, so it is bound to 命中时触发 or 击杀时触发 only: at the
// other timings every new ball would split again without end.
#pragma once

#include "skills/block_strike/fission_data.h"
#include "skills/skill_base.h"

class 裂变 : public SkillBase {
 public:
  裂变Data _裂变Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
