// 转场UI: the screen transition, a mask that slides across the view. The turret uncovers the view when the
// game-scene content has woken; the covering slide comes with the screens.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"

class 转场UI : public engine::Component {
 public:
  /// The transition, from its wake-up until it is destroyed.
  static inline engine::Handle<转场UI> Instance;
  /// The element that slides.
  engine::Handle<engine::RectTransform> Mask;
  /// Seconds per slide.
  float time = 0;

  /// The covering slide: Mask's local x moves by plus the screen width in pixels, relative, linear; callBack
  /// runs when it ends. While one runs, another request is dropped with its callback.
  void 开始转场(std::function<void()> callBack);
  /// The uncovering slide: Mask's local x moves by minus the screen width in pixels, relative, linear.
  void 结束转场();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool 转场中 = false;
};
