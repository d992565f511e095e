// AchievementsData: the authored achievement colours, and the lookup from a colour to its number and flag.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/achievements_struct.h"
#include "core/check_struct.h"
#include "engine/assets/asset.h"
#include "engine/base/math.h"

/// Colours hash by their four bytes; equal when all four are.
struct Color32Hash {
  size_t operator()(const engine::Color32& c) const { return c.Packed(); }
};

class AchievementsData : public engine::Asset {
 public:
  /// The colours in authored order; an entry's position is the colour's number.
  std::vector<AchievementsStruct> AchievementsConfigs;
  /// Built by Init.
  std::unordered_map<engine::Color32, CheckStruct, Color32Hash> CheckDic;

  /// Rebuilds CheckDic, each colour unlocked when its number is in the online service's unlocked list. A
  /// colour listed again keeps its first entry and writes the later entry's 中文 name to the log.
  void Init();
  /// Gives every colour alpha 255.
  void FixUp();
  /// Entries that lack a name in one of the seven languages, as "#3: English" (the content check).
  std::vector<std::string> MissingNames() const;

  void OnLoaded() override { FixUp(); }
};
