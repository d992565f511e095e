#include "ui/transition_ui.h"

#include "engine/base/log.h"
#include "engine/loop/time.h"
#include "engine/loop/tween.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/serialize/serialize.h"

void 转场UI::Awake() {
  LiveInstance<转场UI>::Hold(this);
}

void 转场UI::OnDestroy() {
  LiveInstance<转场UI>::Release(this);
}

float 转场UI::SlideDistance() const {
  const engine::RectTransform* mask = Mask.Get();
  // The outermost canvas decides the units of the whole tree.
  const engine::Canvas* canvas = nullptr;
  for (const engine::Transform* t = mask ? &mask->GetTransform() : nullptr; t; t = t->Parent()) {
    if (const auto* c = t->GetGameObject().GetComponent<engine::Canvas>()) canvas = c;
  }
  if (canvas) return canvas->Size().x;
  return static_cast<float>(engine::Screen::Width());
}

void 转场UI::开始转场(std::function<void()> callBack) {
  if (转场中) return;
  engine::RectTransform* mask = Mask.Get();
  if (!mask) {
    // Nothing can cover the view; the screens still switch, so the game goes on.
    engine::Log::Error("转场UI on '" + GetGameObject().Name() + "': no Mask; the screens switch uncovered");
    if (callBack) callBack();
    return;
  }
  转场中 = true;
  engine::Handle<转场UI> self(this);
  engine::Tweens::LocalMove(mask->GetTransform(), {SlideDistance(), 0, 0}, time)
      .SetRelative()
      .SetEase(engine::Ease::Linear)
      .OnComplete([self, callBack = std::move(callBack)] {
        // The flag clears after the callback, also when the callback fails, so later transitions still run.
        struct ClearAfter {
          engine::Handle<转场UI> owner;
          ~ClearAfter() {
            if (owner) owner->转场中 = false;
          }
        } clear{self};
        if (callBack) callBack();
      });
}

void 转场UI::结束转场() {
  engine::RectTransform* mask = Mask.Get();
  if (!mask) return;
  engine::Tweens::LocalMove(mask->GetTransform(), {-SlideDistance(), 0, 0}, time)
      .SetRelative()
      .SetEase(engine::Ease::Linear);
}

CV_COMPONENT(转场UI) {
  f.Field("Mask", &转场UI::Mask);
  f.Field("time", &转场UI::time);
}
