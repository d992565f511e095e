#include "engine/loop/tween.h"

#include <algorithm>

#include "engine/loop/engine.h"
#include "engine/scene/transform.h"
#include "base/guard.h"

namespace engine {

struct Tween::State {
  Handle<Object> owner;
  const void* key = nullptr;
  Vec3 from, to;
  float duration = 0;
  float elapsed = 0;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool relative = false;
  bool done = false;
  std::function<void(Vec3)> apply;
  std::function<void()> onComplete;
};

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.f, 1.f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return t * (2.f - t);
  }
  return t;
}

Tween& Tween::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (state_) state_->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (state_ && relative != state_->relative) {
    state_->relative = relative;
    state_->to = relative ? state_->from + state_->to : state_->to - state_->from;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (state_) state_->onComplete = std::move(fn);
  return *this;
}

bool Tween::IsActive() const { return state_ && !state_->done && state_->owner; }

void Tween::Kill() {
  if (state_) state_->done = true;
}

Tween Tweens::Add(std::shared_ptr<Tween::State> s) {
  Tweens& self = Engine::Current().GetTweens();
  (self.advancing_ ? self.added_ : self.tweens_).push_back(s);
  return Tween(std::move(s));
}

Tween Tweens::Scale(Transform& t, Vec3 to, float duration) {
  auto s = std::make_shared<Tween::State>();
  s->owner = Handle<Object>(&t);
  s->key = &t;
  s->from = t.LocalScale();
  s->to = to;
  s->duration = duration;
  Transform* tp = &t;
  s->apply = [tp](Vec3 v) { tp->SetLocalScale(v); };
  return Add(std::move(s));
}

Tween Tweens::LocalMove(Transform& t, Vec3 to, float duration) {
  auto s = std::make_shared<Tween::State>();
  s->owner = Handle<Object>(&t);
  s->key = &t;
  s->from = t.LocalPosition();
  s->to = to;
  s->duration = duration;
  Transform* tp = &t;
  s->apply = [tp](Vec3 v) { tp->SetLocalPosition(v); };
  return Add(std::move(s));
}

Tween Tweens::LocalMoveY(Transform& t, float y, float duration) {
  auto s = std::make_shared<Tween::State>();
  s->owner = Handle<Object>(&t);
  s->key = &t;
  s->from = {t.LocalPosition().y, 0, 0};
  s->to = {y, 0, 0};
  s->duration = duration;
  Transform* tp = &t;
  s->apply = [tp](Vec3 v) {
    Vec3 p = tp->LocalPosition();
    p.y = v.x;
    tp->SetLocalPosition(p);
  };
  return Add(std::move(s));
}

Tween Tweens::Float(const Object& owner, const void* key, float* value, float to, float duration) {
  auto s = std::make_shared<Tween::State>();
  s->owner = Handle<Object>(const_cast<Object*>(&owner));
  s->key = key;
  s->from = {*value, 0, 0};
  s->to = {to, 0, 0};
  s->duration = duration;
  s->apply = [value](Vec3 v) { *value = v.x; };
  return Add(std::move(s));
}

int Tweens::Kill(const void* target) {
  Tweens& self = Engine::Current().GetTweens();
  int n = 0;
  for (auto* list : {&self.tweens_, &self.added_}) {
    for (auto& s : *list) {
      if (s->key == target && !s->done) {
        s->done = true;
        ++n;
      }
    }
  }
  return n;
}

size_t Tweens::Count() {
  Tweens& self = Engine::Current().GetTweens();
  size_t n = 0;
  for (auto* list : {&self.tweens_, &self.added_}) {
    for (auto& s : *list) n += !s->done && s->owner;
  }
  return n;
}

void Tweens::Advance(float deltaTime, float unscaledDeltaTime) {
  advancing_ = true;
  std::vector<std::shared_ptr<Tween::State>> completed;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    auto s = tweens_[i];
    if (s->done) continue;
    if (!s->owner) {
      s->done = true;
      continue;
    }
    s->elapsed += s->unscaled ? unscaledDeltaTime : deltaTime;
    float p = s->duration > 0 ? s->elapsed / s->duration : 1.f;
    if (p >= 1.f) {
      s->apply(s->to);
      s->done = true;
      completed.push_back(s);
    } else {
      s->apply(s->from + (s->to - s->from) * Evaluate(s->ease, p));
    }
  }
  std::erase_if(tweens_, [](const auto& s) { return s->done; });
  // Completions run after the list is settled; tweens they start begin advancing next frame.
  for (auto& s : completed) {
    if (s->onComplete) Guarded("tween completion", s->onComplete);
  }
  advancing_ = false;
  for (auto& s : added_) tweens_.push_back(std::move(s));
  added_.clear();
}

Tweens::~Tweens() = default;

}  // namespace engine
