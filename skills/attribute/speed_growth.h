// 神速迅疾: raises the speed by trunc([速度 x 加速百分比] / 100), at least by 1.
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The speed raise of 神速迅疾.
class 神速迅疾Data : public SkillDataOf<神速迅疾Data> {
 public:
  /// Speed raise in percent per firing; at least 1 is added.
  int 加速百分比 = 0;

  void Merge(const 神速迅疾Data& b);
};

class 神速迅疾 : public SkillOf<神速迅疾, 神速迅疾Data> {
 public:
  static constexpr BuiltFor kBuiltFor = {kAnyTiming};

  神速迅疾Data _神速迅疾Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
