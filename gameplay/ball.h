// 小球: one ball of a volley. It moves by itself, bounces off walls and blocks, hits blocks with its attack,
// runs its skills at their moments and returns to the pool when its lifetime has run out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "gameplay/ball_attributes.h"
#include "gameplay/live_ball_list.h"
#include "skills/skill_base.h"

class 小球 : public engine::Component {
 public:
  /// This flight's attributes and this ball's own copies of the skills.
  ::小球属性 小球属性;
  /// The renderer tinted from the attributes; authored, or found at the first spawn.
  engine::Handle<engine::SpriteRenderer> _spriteRenderer;
  /// The parent of the ball's particle objects.
  engine::Handle<engine::Transform> ParticleRoot;
  /// The radius of the ball's circle cast, in world units.
  float Radius = 0;

  /// Prepares a flight: takes the attributes with copies of their skills of its own, tints the sprite by
  /// attack, speed and duration over 256 and runs the spawn-time skills.
  void Initialized(::小球属性 _小球属性);
  /// Takes a particle object named like Particle from the pool (made from it when none is pooled), under the
  /// ball at the world origin.
  engine::GameObject* SpawnParticle(engine::GameObject* Particle);

 protected:
  /// Subscribes the ball object to "放弃" for the whole run, pooled or flying.
  void Awake() override;
  /// Moves, runs the frame-time skills, then tests and counts down the lifetime.
  void Update() override;
  void OnDestroy() override;

 private:
  void Move();
  /// Runs the skills of one moment in list order; the list's length is read again before every step, so a
  /// skill appended during the pass runs in it.
  void DoSkill(::技能触发时机 _技能触发时机, const SkillArgs& list);
  /// Back to the pool, off the turret's live list, particles pooled, then the death-time skills.
  void Dead();

  friend class LiveBallList;
  LiveBallSlot liveSlot_;
  // The lists of the hit and the kill timings, reused from hit to hit.
  SkillArgs hitList_, killList_;

  // Where each timing's skills sit in the skill list, so that a pass visits only those. Built for the list
  // object and length it was made from; a ball's own skill copies keep their timing for the flight.
  static constexpr size_t kTimings = 5;
  void IndexSkills();
  std::vector<uint32_t> skillIndex_;
  uint32_t skillIndexFrom_[kTimings + 1] = {};
  // Held weakly, so that a later list cannot take its place unnoticed.
  std::weak_ptr<std::vector<std::shared_ptr<SkillBase>>> skillIndexList_;
  bool IndexedList(const std::shared_ptr<std::vector<std::shared_ptr<SkillBase>>>& list) const {
    return !skillIndexList_.owner_before(list) && !list.owner_before(skillIndexList_) &&
           !skillIndexList_.expired();
  }
  size_t skillIndexSize_ = 0;
  uint64_t skillIndexVersion_ = 0;
};
