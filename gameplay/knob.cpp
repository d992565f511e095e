#include "gameplay/knob.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/tween.h"
#include "engine/serialize/serialize.h"
#include "gameplay/turret.h"

namespace {
void TurnZ(engine::Transform& t, float degrees) {
  engine::Vec3 e = t.LocalEulerAngles();
  e.z -= degrees;
  t.SetLocalEulerAngles(e);
}
}  // namespace

float 旋钮::TurnDegrees(float dx) {
  // Multiplying by |dx| keeps the sign: 6 px gives 1.2 degrees, -6 px gives -1.2, and beyond about
  // 15.5 px the clamp holds 8.
  return std::clamp(dx * (std::fabs(dx) / 30.f), -8.f, 8.f);
}

void 旋钮::Start() {
  engine::Tweens::Scale(GetTransform(), 1.5f, 0.1f);
}

void 旋钮::OnPointerDown(const engine::PointerEventData&) {
  炮台* turret = 炮台::Instance();
  if (!turret) return;
  turret->瞄准辅助();
  engine::Tweens::Scale(GetTransform(), 3.f, 0.1f);
}

void 旋钮::OnPointerUp(const engine::PointerEventData&) {
  engine::Tweens::Scale(GetTransform(), 1.5f, 0.1f);
}

void 旋钮::OnBeginDrag(const engine::PointerEventData& e) {
  StartPos = e.position;
}

void 旋钮::OnDrag(const engine::PointerEventData& e) {
  const float dx = e.position.x - StartPos.x;
  StartPos = e.position;
  const float v = TurnDegrees(dx);
  if (engine::Transform* root = Root.Get()) TurnZ(*root, v);
  炮台* turret = 炮台::Instance();
  if (!turret) return;
  TurnZ(turret->GetTransform(), v);
  turret->瞄准辅助();
}

CV_COMPONENT(旋钮) {
  f.Field("Root", &旋钮::Root);
}
