// 转场UI: the screen transition, a mask that slides across the view in two steps. The covering slide runs a
// callback when the view is covered (the screens behind it switch then); the uncovering slide is started by
// whoever knows that the new content is ready.
#pragma once

#include <functional>

#include "core/live_instance.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

class 转场UI : public engine::Component {
 public:
  /// The transition, from its wake-up until it is destroyed.
  static 转场UI* Instance() { return LiveInstance<转场UI>::Get(); }
  /// The element that slides.
  engine::Handle<engine::RectTransform> Mask;
  /// Seconds per slide.
  float time = 0;

  /// The covering slide: Mask's local x moves by plus the view's width, relative, linear; callBack runs when
  /// it ends. Ignored, with its callback, while a covering slide runs.
  void 开始转场(std::function<void()> callBack);
  /// The uncovering slide: Mask's local x moves by minus the view's width, relative, linear. No busy check.
  void 结束转场();

  /// The slide distance: the width of the canvas the mask is on, in the canvas units its local position is
  /// measured in (the screen width in pixels would be wrong on any screen the canvas scales to).
  float SlideDistance() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool 转场中 = false;
};
