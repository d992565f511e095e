#include "gameplay/ball.h"

#include <algorithm>
#include <vector>

#include "core/event_manager.h"
#include "core/function_library.h"
#include "core/pool_manager.h"
#include "core/sound_manager.h"
#include "engine/loop/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/layers.h"
#include "engine/serialize/serialize.h"
#include "gameplay/block.h"
#include "gameplay/turret.h"

void 小球::Awake() {
  EventManager::AddEvent("放弃", this, &小球::Dead);
  hitList_.reserve(2);
  killList_.reserve(2);
}

void 小球::OnDestroy() {
  EventManager::RemoveEvent("放弃", this, &小球::Dead);
  // A ball object that goes is no longer alive: the live list never holds a ball that is gone.
  if (炮台* turret = 炮台::Instance()) turret->小球s.Remove(this);
}

void 小球::Initialized(::小球属性 _小球属性) {
  小球属性 = _小球属性;
  小球属性.SkillBases = FunctionLibrary::DeepCopy(_小球属性.SkillBases);
  if (!_spriteRenderer) _spriteRenderer = GetGameObject().GetComponentInChildren<engine::SpriteRenderer>();
  if (engine::SpriteRenderer* sprite = _spriteRenderer.Get()) {
    // Over 256, not clamped: attack 128 reads as half red.
    constexpr float k = 0.00390625f;
    sprite->color = {static_cast<float>(_小球属性.攻击力) * k, static_cast<float>(_小球属性.速度) * k,
                     _小球属性.持续时间 * k, 1};
    sprite->GetTransform().SetLocalRotation(engine::Quat::Identity());
  }
  DoSkill(::技能触发时机::生成时触发, {});
}

void 小球::Update() {
  Move();
  DoSkill(::技能触发时机::刷新时触发, {});
  if (小球属性.持续时间 / 5.f < -3.f) {
    Dead();
    return;
  }
  小球属性.持续时间 -= 5.f * engine::Time::DeltaTime();
}

void 小球::Move() {
  const float k = static_cast<float>(小球属性.速度 / 2 + 10);
  const float dt = engine::Time::DeltaTime();
  const float step = dt * k;
  engine::Transform& t = GetTransform();
  const engine::Vec3 pos = t.Position();
  static const uint32_t mask = engine::LayerMask::GetMask({"Wall", "Cube"});
  engine::RaycastHit2D hit = engine::Physics2D::CircleCast(pos.XY(), Radius, 小球属性.Direction, step, mask);
  if (!hit) {
    t.SetPosition({pos.x + dt * (小球属性.Direction.x * k), pos.y + dt * (小球属性.Direction.y * k), pos.z});
    return;
  }
  // Reflect at the normal; the ball keeps its place this frame and leaves along the new direction next frame.
  const engine::Vec2 d = 小球属性.Direction;
  const engine::Vec2 n = hit.normal;
  const float e = (n.x * d.x + d.y * n.y) * -2.f;
  小球属性.Direction = {n.x * e + d.x, d.y + n.y * e};
  engine::GameObject* struck = hit.gameObject();
  if (struck && struck->CompareTag("Cube")) {
    if (方块* b = struck->GetComponent<方块>()) {
      b->BeAttacked(this);
      // The two lists are the ball's own, refilled for every hit: a ball hits once per frame, and no skill
      // of a hit makes this ball hit again.
      hitList_.resize(2);
      hitList_[0] = b;
      hitList_[1] = d;
      DoSkill(::技能触发时机::命中时触发, hitList_);
      if (b->生命值 <= 0) {
        killList_.resize(2);
        killList_[0] = b;
        killList_[1] = d;
        DoSkill(::技能触发时机::击杀时触发, killList_);
      }
    }
  }
  SoundManager::Instance()->PlaySound(SoundType::撞击);
}

void 小球::IndexSkills() {
  const auto& skills = *小球属性.SkillBases;
  skillIndex_.clear();
  for (size_t t = 0; t < kTimings; ++t) {
    skillIndexFrom_[t] = static_cast<uint32_t>(skillIndex_.size());
    for (size_t i = 0; i < skills.size(); ++i) {
      if (skills[i] && static_cast<size_t>(skills[i]->技能触发时机) == t)
        skillIndex_.push_back(static_cast<uint32_t>(i));
    }
  }
  skillIndexFrom_[kTimings] = static_cast<uint32_t>(skillIndex_.size());
  skillIndexList_ = 小球属性.SkillBases;
  skillIndexSize_ = skills.size();
  ++skillIndexVersion_;
}

void 小球::DoSkill(::技能触发时机 _技能触发时机, const SkillArgs& list) {
  // Nothing can join an empty list without a skill running.
  if (!小球属性.SkillBases || 小球属性.SkillBases->empty()) return;
  const size_t timing = static_cast<size_t>(_技能触发时机);
  if (timing >= kTimings) return;
  if (!IndexedList(小球属性.SkillBases) || skillIndexSize_ != 小球属性.SkillBases->size()) IndexSkills();
  if (skillIndexFrom_[timing] == skillIndexFrom_[timing + 1]) return;
  // Held for the pass: a skill may append to the list (its length is read again each step), or a new flight
  // of this ball replace it, which the next step follows; the list held keeps the running skill alive.
  std::shared_ptr<std::vector<std::shared_ptr<SkillBase>>> skills = 小球属性.SkillBases;
  // The index of the skills of each timing saves visiting the others; once the list changes under the pass,
  // the plain walk over every entry goes on from the next one.
  const uint64_t version = skillIndexVersion_;
  bool indexed = true;
  size_t k = skillIndexFrom_[timing];
  for (size_t next = 0;;) {
    if (小球属性.SkillBases != skills) skills = 小球属性.SkillBases;
    if (!skills) break;
    if (indexed &&
        (!IndexedList(skills) || skills->size() != skillIndexSize_ || version != skillIndexVersion_))
      indexed = false;
    SkillBase* skill = nullptr;
    if (indexed) {
      if (k == skillIndexFrom_[timing + 1]) break;
      next = skillIndex_[k++];
      skill = (*skills)[next++].get();
    } else {
      if (next >= skills->size()) break;
      skill = (*skills)[next++].get();
      if (!skill || skill->技能触发时机 != _技能触发时机) continue;
    }
    skill->SkillBody(this, list);
  }
}

void 小球::Dead() {
  PoolManager* pool = PoolManager::Instance();
  pool->AddGameObjectToPool(&GetGameObject());
  if (炮台* turret = 炮台::Instance()) {
    turret->小球s.Remove(this);
  }
  if (engine::Transform* root = ParticleRoot.Get()) {
    const std::vector<engine::Transform*> children = root->Children();
    for (engine::Transform* child : children) pool->AddGameObjectToPool(&child->GetGameObject());
  }
  DoSkill(::技能触发时机::消亡时触发, {});
}

engine::GameObject* 小球::SpawnParticle(engine::GameObject* Particle) {
  if (!Particle) return nullptr;
  return PoolManager::Instance()->GetGameObject(Particle->Name(), Particle, &GetTransform(), {0, 0, 0},
                                                engine::Quat::Identity(), 1);
}

CV_COMPONENT(小球) {
  f.Field("小球属性", &小球::小球属性);
  f.Field("_spriteRenderer", &小球::_spriteRenderer);
  f.Field("ParticleRoot", &小球::ParticleRoot);
  f.Field("Radius", &小球::Radius);
}
