// ConfigManager: holds the authored tables; builds the achievement-colour lookup when it wakes.
#pragma once

#include <memory>

#include "core/achievements_data.h"
#include "core/instance_base.h"
#include "core/sound_data.h"
#include "skills/item_config.h"

class ConfigManager : public InstanceBase<ConfigManager> {
 public:
  std::shared_ptr<::SoundData> SoundData;
  /// The skill items of the level-up choice.
  std::shared_ptr<::ItemConfig> ItemConfig;
  std::shared_ptr<::AchievementsData> AchievementsData;

 protected:
  /// Builds the lookup of the achievement colours (from the unlocked list of the online service).
  void Initialize() override;
};
