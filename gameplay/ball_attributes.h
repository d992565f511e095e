// 小球属性: a ball's attributes; the turret's copy is the template of every ball it fires.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "skills/skill_base.h"

struct 小球属性 {
  /// The damage of one hit on a block.
  int 攻击力 = 0;
  /// The direction of travel, unit length once the turret has set it; the template's own value is unused.
  engine::Vec2 Direction;
  /// The ball travels (速度 / 2 + 10) world units per second, the halving truncated toward zero.
  int 速度 = 0;
  /// The remaining lifetime: falls by 5 per second; the ball dies once it is below -15.
  float 持续时间 = 0;
  /// The skills in firing order. Held by reference: copies of the record share one list until one of them
  /// is given its own (小球::Initialized does so for every flight).
  std::shared_ptr<std::vector<std::shared_ptr<SkillBase>>> SkillBases =
      std::make_shared<std::vector<std::shared_ptr<SkillBase>>>();
};
