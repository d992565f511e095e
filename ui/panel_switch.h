// PanelSwitch: the target of authored controls that open and close a panel (the ball information, the item
// popup, the first-time tips), which no screen's code does.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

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
