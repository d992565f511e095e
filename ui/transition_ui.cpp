/*
 * Moves the mask by relative steps of one screen width: at 1920 pixels, covering adds 1920 to its
 * local x and uncovering takes 1920 away, which brings it back to where it began.
 */
#include "ui/transition_ui.h"

#include "engine/serialize.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween.h"

void 转场UI::Awake() {
  Instance = this;
}

void 转场UI::OnDestroy() {
  if (Instance == this) Instance.Reset();
}

void 转场UI::开始转场(std::function<void()> callBack) {
  if (转场中) return;
  engine::RectTransform* mask = Mask.Get();
  if (!mask) {
    // Nothing to slide: the screens switch at once.
    if (callBack) callBack();
    return;
  }
  转场中 = true;
  const float width = static_cast<float>(engine::Screen::Width());
  engine::Handle<转场UI> self(this);
  engine::Tweens::LocalMove(mask->GetTransform(), {width, 0, 0}, time)
      .SetRelative()
      .SetEase(engine::Ease::Linear)
      .OnComplete([self, callBack] {
        if (callBack) callBack();
        // Cleared only after the callback, so a covering slide requested from inside callBack is
        // still dropped.
        if (self) self->转场中 = false;
      });
}

void 转场UI::结束转场() {
  engine::RectTransform* mask = Mask.Get();
  if (!mask) return;
  const float width = static_cast<float>(engine::Screen::Width());
  engine::Tweens::LocalMove(mask->GetTransform(), {-width, 0, 0}, time)
      .SetRelative()
      .SetEase(engine::Ease::Linear);
}

CV_COMPONENT(转场UI) {
  f("Mask", &转场UI::Mask)("time", &转场UI::time);
}
