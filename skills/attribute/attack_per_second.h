// 韬光养晦: raises the attack by 攻击力增加百分比 %, then waits one second of frame time (counted down by the
// frame time of each firing) before the next raise. Built for 刷新时触发.
#pragma once

#include "skills/attribute/attack_per_second_data.h"
#include "skills/skill_base.h"

class 韬光养晦 : public SkillBase {
 public:
  韬光养晦Data _韬光养晦Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;

 private:
  /// Seconds of frame time until the next raise. Per ball; not authored, carried by copies.
  float 需要等待的时间 = 0;
};
