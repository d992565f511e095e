// 愈战愈勇: raises the attack by 增伤百分比 %, compounding with every firing: trunc((1 + p / 100) x 攻击力).
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The compounding attack raise of 愈战愈勇.
class 愈战愈勇Data : public SkillDataOf<愈战愈勇Data> {
 public:
  /// Attack raise in percent per firing.
  int 增伤百分比 = 0;

  void Merge(const 愈战愈勇Data& b);
};

class 愈战愈勇 : public SkillOf<愈战愈勇, 愈战愈勇Data> {
 public:
  static constexpr BuiltFor kBuiltFor = {kAnyTiming};

  愈战愈勇Data _愈战愈勇Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
