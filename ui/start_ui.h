// StartUI: the start screen, with its language panel and its start panel.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

class StartUI : public engine::Component {
 public:
  /// The language panel.
  engine::Handle<engine::GameObject> 语言UI;
  /// The start panel.
  engine::Handle<engine::GameObject> 开始UI;
  /// The start screen while it exists.
  static inline engine::Handle<StartUI> Instance;

  /// Shows the language panel, then hides the start panel.
  void OpenLanguageUI();
  /// Hides the language panel, then shows the start panel.
  void CloseLanguageUI();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
