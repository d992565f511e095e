// BallInformationView: the figures of the running game's ball template (attack, speed, duration, balls per
// volley) and a swatch of the run colour, read afresh each time the panel is shown.
#pragma once

#include "core/live_instance.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "gameplay/ball_attributes.h"

class BallInformationView : public engine::Component {
 public:
  engine::Handle<engine::Text> 攻击力;
  engine::Handle<engine::Text> 速度;
  engine::Handle<engine::Text> 持续时间;
  /// Balls per volley.
  engine::Handle<engine::Text> 个数;
  /// The run colour's swatch.
  engine::Handle<engine::Image> 当前小球颜色;
  /// The panel of the running content, from its wake-up until it is destroyed.
  static BallInformationView* Instance() { return LiveInstance<BallInformationView>::Get(); }

  /// The swatch: attack, speed and whole duration over 255, alpha 1, not wrapped (255 and more is full).
  static engine::Color SwatchColor(const 小球属性& run);

 protected:
  void Awake() override;
  /// Each showing: the turret's template as it stands; nothing without a turret.
  void OnEnable() override;
  void OnDestroy() override;
};
