#include "engine/loop/tween.h"

#include <algorithm>

#include "base/guard.h"
#include "engine/loop/engine.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {
uint64_t g_nextTweensId = 1;
}  // namespace

struct Tween::State {
  enum class Kind : uint8_t { kScale, kLocalMove, kLocalMoveY, kFloat };
  Handle<Object> owner;
  const void* key = nullptr;
  void* target = nullptr;  // the transform, or the float
  Kind kind = Kind::kScale;
  Vec3 from, to;
  float duration = 0;
  float elapsed = 0;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool relative = false;
  bool done = false;
  bool inUse = false;
  bool hasThen = false;
  uint32_t generation = 0;
  Vec3 thenTo;
  float thenDuration = 0;
  std::function<void()> onComplete;

  void Apply(Vec3 v) const {
    switch (kind) {
      case Kind::kScale:
        static_cast<Transform*>(target)->SetLocalScale(v);
        break;
      case Kind::kLocalMove:
        static_cast<Transform*>(target)->SetLocalPosition(v);
        break;
      case Kind::kLocalMoveY: {
        auto* t = static_cast<Transform*>(target);
        Vec3 p = t->LocalPosition();
        p.y = v.x;
        t->SetLocalPosition(p);
        break;
      }
      case Kind::kFloat:
        *static_cast<float*>(target) = v.x;
        break;
    }
  }
};

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.f, 1.f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return t * (2.f - t);
  }
  return t;
}

Tween::State* Tween::Find() const {
  if (!tweens_ || !Engine::Exists()) return nullptr;
  Tweens& all = Engine::Current().GetTweens();
  if (all.id_ != tweens_ || slot_ >= all.slots_.size()) return nullptr;
  State& s = all.slots_[slot_];
  return s.inUse && s.generation == generation_ ? &s : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (State* s = Find()) s->ease = ease;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (State* s = Find()) s->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (State* s = Find(); s && relative != s->relative) {
    s->relative = relative;
    s->to = relative ? s->from + s->to : s->to - s->from;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (State* s = Find()) s->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::ThenScale(Vec3 to, float duration) {
  if (State* s = Find()) {
    s->hasThen = true;
    s->thenTo = to;
    s->thenDuration = duration;
  }
  return *this;
}

bool Tween::IsActive() const {
  const State* s = Find();
  return s && !s->done && s->owner;
}

void Tween::Kill() {
  if (State* s = Find()) s->done = true;
}

Tweens::Tweens() : id_(g_nextTweensId++) {}

Tweens::~Tweens() = default;

Tween Tweens::Add(Tween::State&& made) {
  Tweens& self = Engine::Current().GetTweens();
  uint32_t slot;
  if (!self.free_.empty()) {
    slot = self.free_.back();
    self.free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(self.slots_.size());
    self.slots_.emplace_back();
  }
  Tween::State& s = self.slots_[slot];
  const uint32_t generation = s.generation + 1;
  s = std::move(made);
  s.generation = generation;
  s.inUse = true;
  (self.advancing_ ? self.added_ : self.order_).push_back(slot);
  return Tween(self.id_, slot, generation);
}

void Tweens::Free(uint32_t slot) {
  Tween::State& s = slots_[slot];
  s.inUse = false;
  s.owner.Reset();
  s.onComplete = nullptr;
  free_.push_back(slot);
}

namespace {
Tween::State Made(const Object& owner, const void* key, void* target, Tween::State::Kind kind, Vec3 from,
                  Vec3 to, float duration) {
  Tween::State s;
  s.owner = Handle<Object>(const_cast<Object*>(&owner));
  s.key = key;
  s.target = target;
  s.kind = kind;
  s.from = from;
  s.to = to;
  s.duration = duration;
  return s;
}
}  // namespace

Tween Tweens::Scale(Transform& t, Vec3 to, float duration) {
  return Add(Made(t, &t, &t, Tween::State::Kind::kScale, t.LocalScale(), to, duration));
}

Tween Tweens::LocalMove(Transform& t, Vec3 to, float duration) {
  return Add(Made(t, &t, &t, Tween::State::Kind::kLocalMove, t.LocalPosition(), to, duration));
}

Tween Tweens::LocalMoveY(Transform& t, float y, float duration) {
  return Add(
      Made(t, &t, &t, Tween::State::Kind::kLocalMoveY, {t.LocalPosition().y, 0, 0}, {y, 0, 0}, duration));
}

Tween Tweens::Float(const Object& owner, const void* key, float* value, float to, float duration) {
  return Add(Made(owner, key, value, Tween::State::Kind::kFloat, {*value, 0, 0}, {to, 0, 0}, duration));
}

int Tweens::Kill(const void* target) {
  Tweens& self = Engine::Current().GetTweens();
  int n = 0;
  for (auto* list : {&self.order_, &self.added_}) {
    for (uint32_t slot : *list) {
      Tween::State& s = self.slots_[slot];
      if (s.key == target && !s.done) {
        s.done = true;
        ++n;
      }
    }
  }
  return n;
}

size_t Tweens::Count() {
  Tweens& self = Engine::Current().GetTweens();
  size_t n = 0;
  for (auto* list : {&self.order_, &self.added_}) {
    for (uint32_t slot : *list) {
      const Tween::State& s = self.slots_[slot];
      n += !s.done && s.owner;
    }
  }
  return n;
}

void Tweens::Advance(float deltaTime, float unscaledDeltaTime) {
  advancing_ = true;
  completed_.clear();
  size_t kept = 0;
  for (size_t i = 0; i < order_.size(); ++i) {
    const uint32_t slot = order_[i];
    Tween::State& s = slots_[slot];
    if (!s.done) {
      if (!s.owner) {
        s.done = true;
      } else {
        s.elapsed += s.unscaled ? unscaledDeltaTime : deltaTime;
        const float p = s.duration > 0 ? s.elapsed / s.duration : 1.f;
        if (p >= 1.f) {
          s.Apply(s.to);
          s.done = true;
          completed_.push_back(slot);
          continue;
        }
        s.Apply(s.from + (s.to - s.from) * Evaluate(s.ease, p));
      }
    }
    if (s.done) {
      Free(slot);
    } else {
      order_[kept++] = slot;
    }
  }
  order_.resize(kept);
  // Completions run after the list is settled; tweens they start begin advancing next frame. The slots
  // may move while they run, so each state is read again after its function.
  for (const uint32_t slot : completed_) {
    if (std::function<void()> fn = std::move(slots_[slot].onComplete)) Guarded("tween completion", fn);
    const Tween::State& s = slots_[slot];
    if (s.hasThen && s.owner && s.kind == Tween::State::Kind::kScale) {
      const bool unscaled = s.unscaled;
      const Vec3 to = s.thenTo;
      const float duration = s.thenDuration;
      auto* target = static_cast<Transform*>(s.target);
      Scale(*target, to, duration).SetUnscaled(unscaled);
    }
    Free(slot);
  }
  advancing_ = false;
  order_.insert(order_.end(), added_.begin(), added_.end());
  added_.clear();
}

}  // namespace engine
