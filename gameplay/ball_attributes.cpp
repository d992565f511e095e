#include "gameplay/ball_attributes.h"

#include "engine/serialize/serialize.h"

CV_STRUCT(小球属性) {
  f.Field("攻击力", &小球属性::攻击力);
  f.Field("Direction", &小球属性::Direction);
  f.Field("速度", &小球属性::速度);
  f.Field("持续时间", &小球属性::持续时间);
  f.Field("SkillBases", &小球属性::SkillBases);
}
