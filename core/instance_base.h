// InstanceBase<T>: the single-instance base of the managers (ConfigManager : InstanceBase<ConfigManager>).
#pragma once

#include <type_traits>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

/// The object new managers are added to: the start-up component's, or, while none lives, a holder "Managers"
/// at the root that survives scene loads (made once per scene and reused).
engine::GameObject& ManagerHost();

template <class T>
class InstanceBase : public engine::Component {
 public:
  /// The cached manager; else the first one on an active object; else a new one on the start-up component's
  /// object, whose Initialize has run when this returns.
  static T* Instance() {
    static_assert(std::is_base_of_v<InstanceBase<T>, T>, "a manager derives from InstanceBase of itself");
    if (T* cached = _instance.Get()) return cached;
    T* found = engine::FindObjectOfType<T>();
    if (!found) found = ManagerHost().AddComponent<T>();
    _instance = found;
    return found;
  }

 protected:
  void Awake() override { Initialize(); }
  void Start() override {}
  void Update() override {}
  // Any manager of the kind going away clears the cache; the next request searches again.
  void OnDestroy() override { End(); }
  /// The manager's own set-up, once, when it wakes.
  virtual void Initialize() = 0;

 private:
  static void End() { _instance.Reset(); }

  static inline engine::Handle<T> _instance;
};
