#include "core/language_manager.h"

#include "engine/serialize/serialize.h"

void LanguageManager::Awake() {
  LiveInstance<LanguageManager>::Hold(this);
}

void LanguageManager::OnDestroy() {
  // Only the holder the screens reach clears the reference; another one going leaves it in place.
  LiveInstance<LanguageManager>::Release(this);
}

CV_COMPONENT(LanguageManager) {
  f.Field("LanguageData", &LanguageManager::LanguageData);
}
