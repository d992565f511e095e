#include "skills/block_strike/keep_course.h"

#include "engine/serialize/serialize.h"
#include "gameplay/ball.h"

void 勇往直前::SkillBody(小球* _小球, const SkillArgs& list) {
  if (const auto before = DirectionBefore(list)) _小球->小球属性.Direction = *before;
}

CV_CLASS(勇往直前, SkillBase) {}
