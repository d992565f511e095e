// 神速迅疾: raises the speed by trunc([速度 x 加速百分比] / 100), at least by 1.
#pragma once

#include "skills/attribute/speed_growth_data.h"
#include "skills/skill_base.h"

class 神速迅疾 : public SkillBase {
 public:
  神速迅疾Data _神速迅疾Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
