// 株连: every block in the square of radius 株连范围 around the struck block takes a hit with the ball,
// column by column from the left and bottom to top within each. At the kill timing the dead block's cell
// still marks the centre. The struck blocks run no hit or kill skills.
#pragma once

#include "skills/block_strike/splash_data.h"
#include "skills/skill_base.h"

class 株连 : public SkillBase {
 public:
  株连Data _溅射Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
