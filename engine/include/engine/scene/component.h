// Behaviour components and the one lifecycle every component follows.
//
// Lifecycle, in the order the engine calls it:
//   Awake      once: at once when the component is created on an object that is active in the hierarchy (also
//              when added at run time), otherwise when that object first becomes active. A prefab instance
//              wakes after all its objects and fields exist, in hierarchy order.
//   OnEnable   right after Awake, and again each time the object becomes active in the hierarchy.
//   Start      once, in the start phase of the first frame after Awake, before the first Update. Components
//              that wake during the start phase start in that same phase.
//   Update     once per frame while the object is active in the hierarchy, from the frame of Start on (the
//              start phase comes before the update phase).
//   OnDisable  each time the object stops being active in the hierarchy, and before OnDestroy.
//   OnDestroy  at the end of the frame in which the object (or the component) was destroyed, if it woke.
//
// Order inside a phase: creation order of the components (stable). Activation, deactivation and destruction
// walk a hierarchy in pre-order (parent before children), components in the order they were added;
// destruction first disables the whole subtree, then destroys it.
//
// A failure (exception) escaping any of these calls ends that call only: it goes to the error log as one line
// and the frame goes on.
#pragma once

#include <cstdint>

#include "engine/scene/object.h"

namespace engine {

class GameObject;
class Transform;
class Task;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& GetGameObject() const { return *gameObject_; }
  Transform& GetTransform() const;
  /// The component's scene object is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  bool HasWoken() const { return awoken_; }
  bool HasStarted() const { return started_; }
  uint64_t CreationIndex() const { return creationIndex_; }

  /// Starts a coroutine owned by this component: it ends at its next resumption once the component is gone.
  void StartTask(Task task);

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  /// The base does nothing, and the update phase stops calling a component that does not override it.
  virtual void Update() { updateIsEmpty_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// Called when the world placement of the component's object (or an ancestor) changes, for components that
  /// asked for it with WatchTransform.
  virtual void OnTransformChanged() {}
  void WatchTransform();

 private:
  friend class Scene;
  friend class GameObject;
  friend class Transform;

  GameObject* gameObject_ = nullptr;
  uint64_t creationIndex_ = 0;
  size_t sceneSlot_ = 0;
  bool awoken_ = false;
  bool enabled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool watchesTransform_ = false;
  bool updateIsEmpty_ = false;
};

}  // namespace engine
