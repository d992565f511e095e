// 韬光养晦: raises the attack by 攻击力增加百分比 %, then waits one second of frame time (counted down by the
// frame time of each firing) before the next raise. Built for 刷新时触发.
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The attack raise of 韬光养晦 once a second.
class 韬光养晦Data : public SkillDataOf<韬光养晦Data> {
 public:
  /// Attack raise in percent per raise.
  int 攻击力增加百分比 = 0;

  void Merge(const 韬光养晦Data& b);
};

class 韬光养晦 : public SkillOf<韬光养晦, 韬光养晦Data> {
 public:
  static constexpr BuiltFor kBuiltFor = {kAnyTiming};

  韬光养晦Data _韬光养晦Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;

 private:
  /// Seconds of frame time until the next raise. Per ball; not authored, carried by copies.
  float 需要等待的时间 = 0;
};
