#include "core/config_manager.h"

#include "engine/serialize/serialize.h"

void ConfigManager::Initialize() {
  // A holder made on demand has no tables; the authored one in the content has all of them.
  if (AchievementsData) AchievementsData->Init();
}

CV_COMPONENT(ConfigManager) {
  f.Field("SoundData", &ConfigManager::SoundData, engine::FieldRule::Required);
  f.Field("ItemConfig", &ConfigManager::ItemConfig, engine::FieldRule::Required);
  f.Field("AchievementsData", &ConfigManager::AchievementsData, engine::FieldRule::Required);
}
