// LanguageManager: the holder through which screens reach the language table.
#pragma once

#include <memory>

#include "core/language_data.h"
#include "core/live_instance.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

class LanguageManager : public engine::Component {
 public:
  /// The language table (authored).
  std::shared_ptr<::LanguageData> LanguageData;
  /// The holder that woke last, while it exists.
  static LanguageManager* Instance() { return LiveInstance<LanguageManager>::Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
};
