// ChooseUI: the level-up item choice. The turret opens it after every volley of a running game; each opening
// spends one pending level. The offer itself (the item buttons and their draw) comes with the screens.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

class ChooseUI : public engine::Component {
 public:
  /// The screen, from its wake-up until it is destroyed.
  static inline engine::Handle<ChooseUI> Instance;

  /// When the turret has a pending level: takes one and shows the screen. Else nothing.
  void OpenChooseUI();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
