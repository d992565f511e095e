#include "gameplay/block.h"

#include <algorithm>
#include <string>

#include "core/event_manager.h"
#include "core/saturating_math.h"
#include "engine/base/random.h"
#include "engine/loop/tween.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/serialize/serialize.h"
#include "gameplay/ball.h"
#include "gameplay/block_spawner.h"
#include "gameplay/turret.h"

void 方块::Awake() {
  // Taken again before the first frame; a hit before then squashes towards the template's scale all the same.
  if (Renderer) StartScale = Renderer->GetTransform().LocalScale();
}

void 方块::Start() {
  if (Renderer) StartScale = Renderer->GetTransform().LocalScale();
  EventManager::AddEvent("复活", this, &方块::复活时销毁);
  EventManager::AddEvent("放弃", this, &方块::放弃时销毁);
}

void 方块::OnDestroy() {
  EventManager::RemoveEvent("复活", this, &方块::复活时销毁);
  EventManager::RemoveEvent("放弃", this, &方块::放弃时销毁);
}

void 方块::Update() {
  if (textLife) textLife->text = std::to_string(生命值);
}

void 方块::InitCube(int i, int x) {
  生命值 = i;
  经验值 = i;
  xIndex = x;
  yIndex = 14;
  // Drawn even without a renderer, so that the draws of a row keep their order.
  const int pick = engine::Random::Range(0, static_cast<int>(Colors.size()));
  if (Renderer && !Colors.empty()) Renderer->color = Colors[static_cast<size_t>(pick)];
}

void 方块::UpdatePos() {
  GetTransform().SetPosition({static_cast<float>(xIndex) - 4.5f, static_cast<float>(yIndex) - 6.5f, 0});
}

void 方块::BeAttacked(小球* _小球) {
  if (_小球) BeAttacked(_小球->小球属性.攻击力);
}

void 方块::BeAttacked(int atk) {
  if (生命值 <= 0) return;
  生命值 = SaturatingMath::Sub(生命值, atk);
  if (engine::SpriteRenderer* renderer = Renderer.Get()) {
    engine::Transform& rt = renderer->GetTransform();
    // Squashed, then back to rest once that completes; both on unscaled time.
    const engine::Vec3 rest = StartScale;
    engine::Tweens::Scale(rt, rest * 0.8f, 0.1f).SetUnscaled().ThenScale(rest, 0.05f);
  }
  if (生命值 <= 0) Dead();
  if (方块生成器* spawner = 方块生成器::Instance()) {
    spawner->上一轮伤害 = SaturatingMath::Add(spawner->上一轮伤害, atk);
  }
}

void 方块::Remove() {
  if (方块生成器* spawner = 方块生成器::Instance()) {
    std::erase_if(spawner->Cubes, [this](const engine::Handle<方块>& h) { return h.Get() == this; });
  }
}

void 方块::Dead() {
  Remove();
  if (炮台* turret = 炮台::Instance()) turret->AddExp(经验值);
  // The killing hit's squash stops where it is; its way back never runs.
  if (Renderer) engine::Tweens::Kill(&Renderer->GetTransform());
  engine::Destroy(&GetGameObject());
}

void 方块::放弃时销毁() {
  Remove();
  engine::Destroy(&GetGameObject());
}

void 方块::复活时销毁() {
  if (yIndex == 13) return;
  Remove();
  engine::Destroy(&GetGameObject());
}

CV_COMPONENT(方块) {
  f.Field("textLife", &方块::textLife);
  f.Field("Renderer", &方块::Renderer);
  f.Field("生命值", &方块::生命值);
  f.Field("xIndex", &方块::xIndex);
  f.Field("yIndex", &方块::yIndex);
  f.Field("Colors", &方块::Colors);
}
