// 单枪匹马: while its ball is the only live ball, attack, speed and duration are multiplied by 属性倍数; as
// soon as another ball lives they are divided again, as they stand then. Built for 刷新时触发. A working
// factor below 1 does nothing: there would be nothing to divide by.
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The factor of 单枪匹马 while its ball flies alone.
class 单枪匹马Data : public SkillDataOf<单枪匹马Data> {
 public:
  /// The factor on attack, speed and duration; below 1 the skill does nothing.
  int 属性倍数 = 0;

  void Merge(const 单枪匹马Data& b);
};

class 单枪匹马 : public SkillOf<单枪匹马, 单枪匹马Data> {
 public:
  static constexpr BuiltFor kBuiltFor = {kAnyTiming};

  单枪匹马Data _单枪匹马Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;

 private:
  /// The factor is applied to the ball now. Per ball; not authored, carried by copies.
  bool 释放过 = false;
};
