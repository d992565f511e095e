#include "core/achievements_data.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/serialize/serialize.h"
#include "online/backend_manager.h"

namespace {
std::string Hex(const engine::Color32& c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  return buf;
}

// The name a repeated colour is reported by: its 中文 name, else its English one, else the colour itself.
std::string ReportName(const AchievementsStruct& entry) {
  for (语言枚举 l : {语言枚举::中文, 语言枚举::English}) {
    if (auto it = entry.Names.find(l); it != entry.Names.end()) return it->second;
  }
  return Hex(entry.Color);
}
}  // namespace

void AchievementsData::Init() {
  CheckDic = {};
  const BackendManager* backend = BackendManager::Instance();
  static const std::vector<int> kNone;
  const std::vector<int>& unlocked = backend ? backend->已经解锁的颜色 : kNone;
  for (size_t i = 0; i < AchievementsConfigs.size(); ++i) {
    const AchievementsStruct& entry = AchievementsConfigs[i];
    const int index = static_cast<int>(i);
    if (CheckDic.count(entry.Color)) {
      engine::Log::Info(ReportName(entry));
      continue;
    }
    bool unlockedFlag = std::find(unlocked.begin(), unlocked.end(), index) != unlocked.end();
    CheckDic.emplace(entry.Color, CheckStruct{index, unlockedFlag});
  }
}

void AchievementsData::FixUp() {
  for (AchievementsStruct& entry : AchievementsConfigs) entry.Color.a = 255;
}

std::vector<std::string> AchievementsData::MissingNames() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < AchievementsConfigs.size(); ++i) {
    const auto& names = AchievementsConfigs[i].Names;
    for (语言枚举 l : kLanguages) {
      auto it = names.find(l);
      if (it == names.end() || it->second.empty())
        out.push_back("#" + std::to_string(i) + ": " + std::string(LanguageName(l)));
    }
  }
  return out;
}

CV_ASSET(AchievementsData) {
  f.Field("AchievementsConfigs", &AchievementsData::AchievementsConfigs);
}
