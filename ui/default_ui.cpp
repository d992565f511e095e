#include "ui/default_ui.h"

#include "engine/game_object.h"
#include "engine/serialize.h"

void DefaultUI::Awake() {
  Instance = this;
  // Shown by the game flow only, so its figures are those of the defeat.
  GetGameObject().SetActive(false);
}

void DefaultUI::OnDestroy() {
  if (Instance == this) Instance.Reset();
}

CV_COMPONENT(DefaultUI) {}
