// AchievementsStruct: one authored achievement colour and its names.
#pragma once

#include "core/language.h"
#include "engine/base/math.h"

struct AchievementsStruct {
  /// Red, green, blue and alpha bytes; alpha is 255 once the table is loaded.
  engine::Color32 Color;
  /// The colour's name per language.
  LocalizedTexts Names;
};
