#include "gameplay_fixture.h"

#include <algorithm>

#include "engine/serialize/serialize.h"

namespace gameplay_test {

void 记录技能::SkillBody(小球* _小球, const SkillArgs& list) {
  bool listed = false;
  if (炮台* turret = 炮台::Instance()) {
    listed = std::any_of(turret->小球s.begin(), turret->小球s.end(),
                         [_小球](const Handle<小球>& b) { return b.Get() == _小球; });
  }
  calls->push_back({技能触发时机, _小球, list.size(), StruckCube(list), DirectionBefore(list), &list,
                    _小球->小球属性.Direction, listed, _小球->GetGameObject().ActiveSelf()});
  if (then) then(_小球, list);
}

CV_CLASS(记录技能, SkillBase) {}

}  // namespace gameplay_test
