#include "ui/achievement_ui.h"

#include <string>
#include <vector>

#include "core/config_manager.h"
#include "core/language.h"
#include "engine/assets/prefab.h"
#include "engine/base/log.h"
#include "engine/serialize/serialize.h"
#include "online/backend_manager.h"
#include "ui/list_rows.h"
#include "ui/number_text.h"

void AchievementUI::Awake() {
  LiveInstance<AchievementUI>::Hold(this);
  Refresh成就();
}

void AchievementUI::OnDestroy() {
  LiveInstance<AchievementUI>::Release(this);
}

// The scroll position is reset even when FillRows returns early.
void AchievementUI::Refresh成就() {
  FillRows();
  if (engine::ScrollRect* scroll = ScrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.f);
}

void AchievementUI::FillRows() {
  BackendManager* backend = BackendManager::Instance();
  if (!backend || backend->已经解锁的颜色.empty()) return;
  const ::AchievementsData* table = ConfigManager::Instance()->AchievementsData.get();
  engine::Transform* root = Root.Get();
  if (!table || !root) {
    engine::Log::Error("AchievementUI on '" + GetGameObject().Name() +
                       "': no achievement table or no Root; the rows stay as they were");
    return;
  }
  const 语言枚举 language = BackendManager::ProfileLanguage();
  const std::vector<int>& unlocked = backend->已经解锁的颜色;
  for (size_t i = 0; i < unlocked.size(); ++i) {
    engine::GameObject* row = ListRows::At(*root, Item.Get(), i);
    if (!row) {
      engine::Log::Error("AchievementUI on '" + GetGameObject().Name() + "': no Item to make more rows from");
      return;
    }
    const int k = unlocked[i];
    if (k < 0 || static_cast<size_t>(k) >= table->AchievementsConfigs.size()) {
      // Row i stays with entry i: the row is taken but left as it was.
      engine::Log::Error("AchievementUI: unlocked colour " + std::to_string(k) +
                         " is not in the achievement table; its row is left as it was");
      continue;
    }
    row->SetActive(true);
    const AchievementsStruct& colour = table->AchievementsConfigs[static_cast<size_t>(k)];
    if (auto* image = row->GetComponent<engine::Image>()) image->color = colour.Color.ToColor();
    // Every colour is named in English, the one fallback.
    auto name = colour.Names.find(language);
    if (name == colour.Names.end()) name = colour.Names.find(语言枚举::English);
    std::string label = name == colour.Names.end() ? std::string() : name->second;
    label += "<br><size=-20>RGB(" + NumberText::Grouped(colour.Color.r) + "," +
             NumberText::Grouped(colour.Color.g) + "," + NumberText::Grouped(colour.Color.b) + ")</size>";
    if (auto* text = row->GetComponentInChildren<engine::Text>(true)) text->text = label;
  }
}

CV_COMPONENT(AchievementUI) {
  f.Field("ScrollRect", &AchievementUI::ScrollRect);
  f.Field("Root", &AchievementUI::Root);
  f.Field("Item", &AchievementUI::Item);
  f.Method("Refresh成就", &AchievementUI::Refresh成就);
}
