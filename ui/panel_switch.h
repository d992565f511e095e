// PanelSwitch: the target of authored controls that open and close a panel (the ball information, the item
// popup, the first-time tips), which no screen's code does.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

class PanelSwitch : public engine::Component {
 public:
  /// The panel; its own object when empty.
  engine::Handle<engine::GameObject> Target;

  void Show();
  void Hide();
  void Toggle();

 private:
  engine::GameObject* Panel() const;
};
