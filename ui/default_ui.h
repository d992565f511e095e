// DefaultUI: the defeat screen. Hidden from its wake-up; the game flow shows it when a block reaches the
// bottom row. Its figures and its two actions come with the screens.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

class DefaultUI : public engine::Component {
 public:
  /// The screen, from its wake-up until it is destroyed.
  static inline engine::Handle<DefaultUI> Instance;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
