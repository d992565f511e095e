#include "skills/block_strike/double_hit.h"

#include "engine/serialize/serialize.h"
#include "gameplay/ball.h"
#include "gameplay/block.h"

void 一个顶俩::SkillBody(小球* _小球, const SkillArgs& list) {
  // A block the ball's own hit has killed takes nothing more: BeAttacked ignores dead blocks.
  if (方块* k = StruckCube(list)) k->BeAttacked(_小球);
}

CV_CLASS(一个顶俩, SkillBase) {}
