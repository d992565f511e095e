#include "ui/tips_ui.h"

#include "engine/base/log.h"
#include "engine/loop/tween.h"
#include "engine/scene/transform.h"
#include "engine/serialize/serialize.h"
#include "online/backend_manager.h"

void TipsUI::Awake() {
  LiveInstance<TipsUI>::Hold(this);
}

void TipsUI::OnDestroy() {
  LiveInstance<TipsUI>::Release(this);
}

void TipsUI::Start() {
  BackendManager* backend = BackendManager::Instance();
  ::UserData* profile = backend ? backend->UserData.get() : nullptr;
  // The flag reaches the backend with the next profile save; without a profile there is nobody to greet.
  if (profile && !profile->玩过) {
    profile->玩过 = true;
    return;
  }
  GetGameObject().SetActive(false);
}

void TipsUI::Show信息(const std::string& name, const std::string& Desc, int 品质,
                      const std::shared_ptr<engine::Sprite>& icon) {
  if (engine::Text* t = 信息_名字.Get()) t->text = name;
  if (engine::Text* t = 信息_描述.Get()) t->text = Desc;
  if (engine::Image* image = 信息图标.Get()) image->sprite = icon;
  engine::GameObject* popup = 信息.Get();
  if (!popup) return;
  if (auto* background = popup->GetComponent<engine::Image>()) {
    if (品质 >= 1 && static_cast<size_t>(品质) <= Colors.size()) {
      background->color = Colors[static_cast<size_t>(品质 - 1)];
    } else {
      engine::Log::Error("TipsUI: no colour for quality " + std::to_string(品质));
    }
  }
  popup->SetActive(true);
  // A new call starts its own pair; the last pair to finish leaves the popup at scale 1.
  engine::Handle<engine::Transform> target(&popup->GetTransform());
  engine::Tweens::Scale(popup->GetTransform(), {1.1f, 1.1f, 0.f}, 0.15f).OnComplete([target] {
    if (target) engine::Tweens::Scale(*target, {1.f, 1.f, 1.f}, 0.15f);
  });
}

void TipsUI::RemoveItem() {
  if (RemoveAction) RemoveAction();
}

CV_COMPONENT(TipsUI) {
  f.Field("Colors", &TipsUI::Colors);
  f.Field("信息", &TipsUI::信息);
  f.Field("信息_名字", &TipsUI::信息_名字);
  f.Field("信息_描述", &TipsUI::信息_描述);
  f.Field("信息图标", &TipsUI::信息图标);
  f.Method("RemoveItem", &TipsUI::RemoveItem);
}
