// LiveInstance<T>: the one instance of a component kind that the rest of the game reaches through
// T::Instance() (the turret, the spawner, the screens, the online service, the language holder, the start-up
// component). A kind sets it when it wakes and releases it when it is destroyed; the rules of who holds it
// live here.
//
//   static 炮台* Instance() { return LiveInstance<炮台>::Get(); }
//   void 炮台::Awake() { LiveInstance<炮台>::Hold(this); ... }
//   void 炮台::OnDestroy() { LiveInstance<炮台>::Release(this); }
#pragma once

#include "engine/scene/object.h"

template <class T>
class LiveInstance {
 public:
  LiveInstance() = delete;

  /// The instance held, while it lives; nullptr before any was held and once it is gone.
  static T* Get() { return held_.Get(); }

  /// The newest one takes the place of any earlier one.
  static void Hold(T* instance) { held_ = instance; }
  /// Keeps the first: the instance is held only while no other one lives. True when it is the one held.
  static bool HoldFirst(T* instance) {
    if (T* current = held_.Get()) return current == instance;
    held_ = instance;
    return true;
  }
  /// Clears the place when the instance is the one held; another one going leaves it as it is.
  static void Release(const T* instance) {
    if (held_.Get() == instance) held_.Reset();
  }

 private:
  static inline engine::Handle<T> held_;
};
