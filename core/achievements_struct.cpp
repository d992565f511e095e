#include "core/achievements_struct.h"

#include "engine/serialize/serialize.h"

CV_STRUCT(AchievementsStruct) {
  f("Color", &AchievementsStruct::Color)("Names", &AchievementsStruct::Names);
}
