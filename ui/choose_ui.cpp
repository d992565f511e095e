#include "ui/choose_ui.h"

#include "engine/game_object.h"
#include "engine/serialize.h"
#include "gameplay/turret.h"

void ChooseUI::Awake() {
  Instance = this;
}

void ChooseUI::OnDestroy() {
  if (Instance == this) Instance.Reset();
}

void ChooseUI::OpenChooseUI() {
  炮台* turret = 炮台::Instance.Get();
  if (!turret || turret->缓存等级 <= 0) return;
  turret->缓存等级 -= 1;
  GetGameObject().SetActive(true);
}

CV_COMPONENT(ChooseUI) {}
