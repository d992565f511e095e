#include "skills/attribute/slow_start.h"

#include <algorithm>

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 缓蓄迅驰Data::Merge(const 缓蓄迅驰Data& b) {
  减速百分比 = std::max(0, SaturatingMath::Add(减速百分比, b.减速百分比));
  每秒增速百分比 = SaturatingMath::Add(每秒增速百分比, b.每秒增速百分比);
}

CV_CLASS(缓蓄迅驰Data, SkillData) {
  f.Field("减速百分比", &缓蓄迅驰Data::减速百分比);
  f.Field("每秒增速百分比", &缓蓄迅驰Data::每秒增速百分比);
}

void 缓蓄迅驰::SkillBody(小球* _小球, const SkillArgs&) {
  const auto d = WorkingRecord(_缓蓄迅驰Data);
  if (!d) return;
  int& speed = _小球->小球属性.速度;
  speed = std::max(1, Trunc((1.f - Percent(d->减速百分比)) * static_cast<float>(speed)));
  // Bound to the ball object: the engine drops the loop once the ball is gone, and the loop stops itself at
  // the first pass that finds the ball in the pool. Runs its first pass here, up to its first wait.
  engine::Tasks::Start(_小球, 加速(_小球, d->每秒增速百分比));
}

engine::Task 缓蓄迅驰::加速(engine::Handle<小球> _小球, int i) {
  int passes = 0;
  while (小球* ball = _小球.Get()) {
    if (!ball->GetGameObject().ActiveInHierarchy()) break;
    if (++passes == 10) {
      int& speed = ball->小球属性.速度;
      speed = SaturatingMath::Add(speed, std::max(1, Trunc(Percent(i) * static_cast<float>(speed))));
      passes = 0;
    }
    co_await engine::Delay(100);
  }
}

CV_CLASS(缓蓄迅驰, SkillBase) {
  f.Field("_缓蓄迅驰Data", &缓蓄迅驰::_缓蓄迅驰Data);
}
