#include "ui/choose_ui.h"

#include "core/function_library.h"
#include "engine/base/random.h"
#include "engine/scene/game_object.h"
#include "engine/serialize/serialize.h"
#include "gameplay/turret.h"
#include "online/ads_manager.h"

void ChooseUI::Awake() {
  LiveInstance<ChooseUI>::Hold(this);
}

void ChooseUI::Start() {
  // A panel that was given its offers before Start stays open.
  if (!offered_) Close();
}

void ChooseUI::OnDestroy() {
  LiveInstance<ChooseUI>::Release(this);
}

void ChooseUI::OpenChooseUI() {
  炮台* turret = 炮台::Instance();
  if (!turret || turret->缓存等级 <= 0) return;
  turret->缓存等级 -= 1;
  RefreshItem();
}

void ChooseUI::Close() {
  GetGameObject().SetActive(false);
  // The panel may be destroyed during the delay, so the callback holds a handle and checks it.
  engine::Handle<ChooseUI> self(this);
  FunctionLibrary::WaitSecondToDo(
      [self] {
        if (self) self->OpenChooseUI();
      },
      0.1f);
}

// Subtracts weights from r until it is used up. With {0.5, 0.3, 0.2} and r = 0.6, 0.1 is left
// after kind 0 and kind 1 takes it below zero, so kind 1 is drawn. Missing weights count as 0, and
// any remainder falls to 添加技能.
ItemType ChooseUI::DrawKind(const std::vector<float>& weights, float r) {
  constexpr int kLast = static_cast<int>(ItemType::添加技能);
  int kind = -1;
  do {
    ++kind;
    const float weight =
        static_cast<size_t>(kind) < weights.size() ? weights[static_cast<size_t>(kind)] : 0.f;
    r -= weight;
  } while (r > 0 && kind < kLast);
  return static_cast<ItemType>(kind);
}

void ChooseUI::RefreshItem() {
  offered_ = true;
  for (const auto& handle : ItemButtons) {
    ItemButton* button = handle.Get();
    if (!button) continue;
    button->InitItemButton(DrawKind(三种东西出现概率, engine::Random::Value()));
  }
  GetGameObject().SetActive(true);
}

void ChooseUI::AdsRefresh() {
  engine::Handle<ChooseUI> self(this);
  AdsManager::Instance()->ShowrewardedAds([self] {
    if (self) self->RefreshItem();
  });
}

void ChooseUI::GetAll() {
  engine::Handle<ChooseUI> self(this);
  AdsManager::Instance()->ShowrewardedAds([self] {
    if (self) self->TakeAll();
  });
}

void ChooseUI::TakeAll() {
  for (const auto& handle : ItemButtons) {
    if (ItemButton* button = handle.Get()) button->TakeOffer();
  }
  Close();
}

CV_COMPONENT(ChooseUI) {
  f.Field("ItemButtons", &ChooseUI::ItemButtons);
  f.Field("三种东西出现概率", &ChooseUI::三种东西出现概率);
  f.Method("AdsRefresh", &ChooseUI::AdsRefresh);
  f.Method("GetAll", &ChooseUI::GetAll);
  f.Method("Close", &ChooseUI::Close);
  f.Method("RefreshItem", &ChooseUI::RefreshItem);
  f.Method("OpenChooseUI", &ChooseUI::OpenChooseUI);
}
