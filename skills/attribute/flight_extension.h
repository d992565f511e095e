// 续命斩杀: adds 延时值 to the duration; at 击杀时触发 every kill lengthens the flight.
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The duration that 续命斩杀 adds.
class 续命斩杀Data : public SkillDataOf<续命斩杀Data> {
 public:
  /// Duration added per firing.
  int 延时值 = 0;

  void Merge(const 续命斩杀Data& b);
};

class 续命斩杀 : public SkillOf<续命斩杀, 续命斩杀Data> {
 public:
  static constexpr BuiltFor kBuiltFor = {kAnyTiming};

  续命斩杀Data _续命斩杀Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
