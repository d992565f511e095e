#include "engine/loop/timer.h"

#include "engine/loop/engine.h"
#include "base/guard.h"

namespace engine {

TimerId Timers::Repeat(const Object* owner, float firstDelay, float interval, std::function<void()> fn) {
  return Engine::Current().GetTimers().Add(owner, firstDelay, interval, std::move(fn));
}

TimerId Timers::Add(const Object* owner, float firstDelay, float interval, std::function<void()> fn) {
  TimerId id = nextId_++;
  Timer t{id, Handle<Object>(const_cast<Object*>(owner)), owner, 0.0, firstDelay, interval, std::move(fn)};
  if (firstDelay <= 0.f) {
    t.nextAt = interval;
    timers_.push_back(std::move(t));
    // The first call happens inside Repeat; the timer is listed first so that it can cancel itself.
    auto fnCopy = timers_.back().fn;
    Guarded("timer call", fnCopy);
  } else {
    timers_.push_back(std::move(t));
  }
  return id;
}

void Timers::Cancel(TimerId id) {
  for (auto& t : Engine::Current().GetTimers().timers_) {
    if (t.id == id) t.cancelled = true;
  }
}

void Timers::CancelAll(const Object* owner) {
  for (auto& t : Engine::Current().GetTimers().timers_) {
    if (t.key == owner) t.cancelled = true;
  }
}

size_t Timers::Count() {
  size_t n = 0;
  for (auto& t : Engine::Current().GetTimers().timers_) n += !t.cancelled && (t.owner || !t.key);
  return n;
}

void Timers::Advance(float deltaTime) {
  const size_t n = timers_.size();
  for (size_t i = 0; i < n; ++i) {
    if (timers_[i].cancelled) continue;
    if (timers_[i].key && !timers_[i].owner) {
      timers_[i].cancelled = true;
      continue;
    }
    timers_[i].elapsed += deltaTime;
    // A microsecond of slack absorbs float intervals summed in double.
    if (timers_[i].elapsed + 1e-6 < timers_[i].nextAt) continue;
    timers_[i].nextAt += timers_[i].interval > 0 ? timers_[i].interval : deltaTime;
    // The call may add timers, which moves the list: copy what it needs first.
    auto fn = timers_[i].fn;
    Guarded("timer call", fn);
  }
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

}  // namespace engine
