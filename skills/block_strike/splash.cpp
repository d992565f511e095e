#include "skills/block_strike/splash.h"

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "skills/skill_support.h"

using namespace skill_support;

void 株连Data::Merge(const 株连Data& b) {
  株连范围 = SaturatingMath::Add(株连范围, b.株连范围);
}

CV_CLASS(株连Data, SkillData) {
  f.Field("株连范围", &株连Data::株连范围);
}

void 株连::SkillBody(小球* Owner, const SkillArgs& list) {
  方块* k = StruckCube(list);
  if (!k) return;
  const auto d = WorkingRecord(_溅射Data);
  if (!d) return;
  StrikeAround(Owner, *k, d->株连范围, d->株连范围);
}

CV_CLASS(株连, SkillBase) {
  f.Field("_溅射Data", &株连::_溅射Data);
}
