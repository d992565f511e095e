// Repeating timed calls: a first call at once or after a delay, then every interval of scaled frame time.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

using TimerId = uint64_t;

class Timers {
 public:
  /// Calls fn at once when firstDelay <= 0 (else once firstDelay has passed), then every interval seconds.
  /// The timer ends with its owner and is advanced at the timer step of each frame, at most one call a frame.
  static TimerId Repeat(const Object* owner, float firstDelay, float interval, std::function<void()> fn);
  static void Cancel(TimerId id);
  /// Cancels every timer of the owner.
  static void CancelAll(const Object* owner);
  static size_t Count();

  // The engine's side.
  void Advance(float deltaTime);

 private:
  struct Timer {
    TimerId id;
    Handle<Object> owner;
    const Object* key;
    double elapsed;
    double nextAt;
    double interval;
    std::function<void()> fn;
    bool cancelled = false;
  };
  TimerId Add(const Object* owner, float firstDelay, float interval, std::function<void()> fn);
  std::vector<Timer> timers_;
  TimerId nextId_ = 1;
};

}  // namespace engine
