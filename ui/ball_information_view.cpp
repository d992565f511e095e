#include "ui/ball_information_view.h"

#include <string>

#include "core/saturating_math.h"
#include "engine/serialize/serialize.h"
#include "gameplay/turret.h"
#include "ui/number_text.h"

namespace {
// A label that is not assigned is skipped, so the others are still filled.
void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get()) t->text = text;
}
}  // namespace

// An attack of 51 gives red 0.2, and 510 gives 2.0, which is passed on unclamped.
engine::Color BallInformationView::SwatchColor(const 小球属性& run) {
  return {static_cast<float>(run.攻击力) / 255.f, static_cast<float>(run.速度) / 255.f,
          static_cast<float>(SaturatingMath::FromFloat(run.持续时间)) / 255.f, 1.f};
}

void BallInformationView::Awake() {
  LiveInstance<BallInformationView>::Hold(this);
}

void BallInformationView::OnDestroy() {
  LiveInstance<BallInformationView>::Release(this);
}

void BallInformationView::OnEnable() {
  const 炮台* turret = 炮台::Instance();
  if (!turret) return;
  const 小球属性& run = turret->小球属性;
  SetText(攻击力, std::to_string(run.攻击力));
  SetText(速度, std::to_string(run.速度));
  SetText(持续时间, NumberText::General(run.持续时间));
  SetText(个数, std::to_string(turret->小球个数));
  if (engine::Image* swatch = 当前小球颜色.Get()) swatch->color = SwatchColor(run);
}

CV_COMPONENT(BallInformationView) {
  f.Field("攻击力", &BallInformationView::攻击力);
  f.Field("速度", &BallInformationView::速度);
  f.Field("持续时间", &BallInformationView::持续时间);
  f.Field("个数", &BallInformationView::个数);
  f.Field("当前小球颜色", &BallInformationView::当前小球颜色);
}
