#include "core/achievements_struct.h"

#include "engine/serialize/serialize.h"

CV_STRUCT(AchievementsStruct) {
  f.Field("Color", &AchievementsStruct::Color);
  f.Field("Names", &AchievementsStruct::Names);
}
