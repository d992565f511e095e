#include "gameplay/ball_attributes.h"

CV_STRUCT(小球属性) {
  f("攻击力", &小球属性::攻击力)("Direction", &小球属性::Direction)("速度", &小球属性::速度)(
      "持续时间", &小球属性::持续时间)("SkillBases", &小球属性::SkillBases);
}
