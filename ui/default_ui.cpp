#include "ui/default_ui.h"

#include <cstdint>
#include <string>

#include "core/event_manager.h"
#include "core/saturating_math.h"
#include "engine/scene/game_object.h"
#include "engine/serialize/serialize.h"
#include "gameplay/block_spawner.h"
#include "gameplay/game_manager.h"
#include "gameplay/turret.h"
#include "online/ads_manager.h"
#include "online/backend_manager.h"
#include "ui/number_text.h"
#include "ui/start_ui.h"
#include "ui/transition_ui.h"

namespace {

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get()) t->text = text;
}

// The low byte, as a colour channel: 256 wraps to 0, -1 to 255.
float LowByte(int32_t value) {
  return static_cast<float>(static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu)) / 255.f;
}

::UserData* Profile() {
  BackendManager* backend = BackendManager::Instance();
  return backend ? backend->UserData.get() : nullptr;
}

}  // namespace

engine::Color DefaultUI::RunColor(const 小球属性& run) {
  // For example, attack 300 keeps 300 - 256 = 44 and gives 44 / 255, about 0.17, while speed 51
  // gives 0.2.
  return {LowByte(run.攻击力), LowByte(run.速度), LowByte(SaturatingMath::FromFloat(run.持续时间)), 1.f};
}

void DefaultUI::Awake() {
  LiveInstance<DefaultUI>::Hold(this);
  // Shown by the game flow only, so its figures are those of the defeat.
  GetGameObject().SetActive(false);
}

void DefaultUI::OnDestroy() {
  LiveInstance<DefaultUI>::Release(this);
}

void DefaultUI::OnEnable() {
  if (方块生成器* spawner = 方块生成器::Instance()) SetText(当前层数, std::to_string(spawner->num));
  if (::UserData* profile = Profile()) SetText(最好成绩, std::to_string(profile->最好成绩));
  SetText(新解锁颜色, std::to_string(GameManager::Instance()->新解锁颜色));
  if (炮台* turret = 炮台::Instance()) {
    const 小球属性& run = turret->小球属性;
    SetText(R, std::to_string(run.攻击力));
    SetText(G, std::to_string(run.速度));
    SetText(B, NumberText::General(run.持续时间));
    if (engine::Image* swatch = 当前颜色.Get()) swatch->color = RunColor(run);
  }
}

void DefaultUI::GiveUp() {
  engine::Handle<DefaultUI> self(this);
  auto endRun = [self] {
    if (self) self->EndRun();
  };
  if (转场UI* transition = 转场UI::Instance()) {
    transition->开始转场(endRun);
  } else {
    endRun();
  }
}

void DefaultUI::EndRun() {
  // The best score first, so that the profile saved when the game ends carries it; the submission reads the
  // turret, which lives until the end of this frame.
  if (方块生成器* spawner = 方块生成器::Instance()) {
    ::UserData* profile = Profile();
    if (profile && spawner->num > profile->最好成绩) {
      profile->最好成绩 = spawner->num;
      BackendManager::Instance()->SubmitHighScore(spawner->num);
    }
  }
  GameManager::Instance()->EndGame();
  EventManager::DispatchEvent("放弃");
  if (StartUI* start = StartUI::Instance()) start->GetGameObject().SetActive(true);
  if (转场UI* transition = 转场UI::Instance()) transition->结束转场();
}

void DefaultUI::Continue() {
  engine::Handle<DefaultUI> self(this);
  AdsManager::Instance()->ShowrewardedAds([self] {
    if (self) self->Revive();
  });
}

void DefaultUI::Revive() {
  EventManager::DispatchEvent("复活");
  GetGameObject().SetActive(false);
}

CV_COMPONENT(DefaultUI) {
  f.Field("当前层数", &DefaultUI::当前层数);
  f.Field("最好成绩", &DefaultUI::最好成绩);
  f.Field("新解锁颜色", &DefaultUI::新解锁颜色);
  f.Field("R", &DefaultUI::R);
  f.Field("G", &DefaultUI::G);
  f.Field("B", &DefaultUI::B);
  f.Field("当前颜色", &DefaultUI::当前颜色);
  f.Method("GiveUp", &DefaultUI::GiveUp);
  f.Method("Continue", &DefaultUI::Continue);
}
