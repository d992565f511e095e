#include "ui/language_text.h"

#include "core/event_manager.h"
#include "core/language_data.h"
#include "core/language_manager.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/serialize/serialize.h"
#include "online/backend_manager.h"
#include "online/user_data.h"

void LanguageText::Awake() {
  _text = GetGameObject().GetComponent<engine::Text>();
  EventManager::AddEvent<语言枚举>("切换语言", this, &LanguageText::ChangeLanguage);
}

void LanguageText::Start() {
  ChangeLanguage(BackendManager::ProfileLanguage());
}

void LanguageText::ChangeLanguage(语言枚举) {
  if (!_text) return;
  LanguageManager* holder = LanguageManager::Instance();
  if (!holder || !holder->LanguageData) {
    engine::Log::Error("LanguageText '" + GetGameObject().Name() + "': no language table");
    return;
  }
  _text->text = holder->LanguageData->GetLanguage(要显示的文字);
}

void LanguageText::OnDestroy() {
  EventManager::RemoveEvent<语言枚举>("切换语言", this, &LanguageText::ChangeLanguage);
}

CV_COMPONENT(LanguageText) {
  f.Field("要显示的文字", &LanguageText::要显示的文字);
}
