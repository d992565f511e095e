// 续命斩杀: adds 延时值 to the duration; at 击杀时触发 every kill lengthens the flight.
#pragma once

#include "skills/attribute/flight_extension_data.h"
#include "skills/skill_base.h"

class 续命斩杀 : public SkillBase {
 public:
  续命斩杀Data _续命斩杀Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
