// 旋钮: the aiming knob. Horizontal drags turn its Root and the turret by an amount that grows with the
// square of the movement, capped at 8 degrees per drag event; the aim line follows.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/input.h"
#include "engine/base/math.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

class 旋钮 : public engine::Component,
             public engine::IBeginDragHandler,
             public engine::IDragHandler,
             public engine::IPointerDownHandler,
             public engine::IPointerUpHandler {
 public:
  /// The part of the knob that turns with the turret.
  engine::Handle<engine::Transform> Root;

  /// The degrees one drag event of dx pixels turns by: dx * |dx| / 30, clamped to -8..8.
  static float TurnDegrees(float dx);

  void OnBeginDrag(const engine::PointerEventData& e) override;
  /// Lowers the z angle of Root and of the turret by the turn, then redraws the aim line.
  void OnDrag(const engine::PointerEventData& e) override;
  /// Redraws the aim line and grows the knob; nothing without a turret.
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;

 protected:
  void Start() override;

 private:
  /// The pointer position of the last drag event, in screen pixels.
  engine::Vec2 StartPos;
};
