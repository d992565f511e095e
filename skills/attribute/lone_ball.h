// 单枪匹马: while its ball is the only live ball, attack, speed and duration are multiplied by 属性倍数; as
// soon as another ball lives they are divided again, as they stand then. Built for 刷新时触发. A working
// factor below 1 does nothing: there would be nothing to divide by.
#pragma once

#include "skills/attribute/lone_ball_data.h"
#include "skills/skill_base.h"

class 单枪匹马 : public SkillBase {
 public:
  单枪匹马Data _单枪匹马Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;

 private:
  /// The factor is applied to the ball now. Per ball; not authored, carried by copies.
  bool 释放过 = false;
};
