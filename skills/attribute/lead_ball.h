// 众星捧月: a ball that fires it while no other ball lives gains 增伤百分比 % attack; while another lives it
// loses 减伤百分比 % (keeping at least 1). Built for 生成时触发: the first ball of a volley gets the raise.
#pragma once

#include "skills/attribute/lead_ball_data.h"
#include "skills/skill_base.h"

class 众星捧月 : public SkillBase {
 public:
  众星捧月Data _众星捧月Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
