// The scene: owns every scene object, runs the lifecycle phases and carries out destruction at frame end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"

namespace engine {

class Scene {
 public:
  /// A scene that runs no lifecycle holds templates: its components never wake.
  explicit Scene(bool runsLifecycle = true);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// The scene the engine is running.
  static Scene& Active();
  static bool HasActive();
  static void SetActive(Scene* scene);

  bool RunsLifecycle() const { return runsLifecycle_; }

  /// Creates an empty active object at the root, or under the parent keeping the parent-relative origin.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

  /// Schedules the object (with its children) for removal at the end of the frame.
  void Destroy(GameObject* object);
  /// Schedules one component for removal at the end of the frame.
  void Destroy(Component* component);

  /// The first component of the kind, in creation order, on an object active in the hierarchy.
  template <class T>
  T* FindObjectOfType() const {
    for (Component* c : components_) {
      if (!c) continue;
      if (auto* t = dynamic_cast<T*>(c); t && c->GetGameObject().ActiveInHierarchy()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : components_) {
      if (!c) continue;
      if (auto* t = dynamic_cast<T*>(c); t && c->GetGameObject().ActiveInHierarchy()) out.push_back(t);
    }
    return out;
  }

  const std::vector<Transform*>& Roots() const { return roots_; }
  size_t ObjectCount() const { return objects_.size(); }
  /// Destroys every root object that is not marked to survive a scene load.
  void UnloadNonPersistent();

  /// While a batch lives, new components do not wake; when it ends they wake in creation order
  /// (the prefab loader builds a whole tree first).
  class WakeBatch {
   public:
    explicit WakeBatch(Scene& scene);
    ~WakeBatch();
    WakeBatch(const WakeBatch&) = delete;
    WakeBatch& operator=(const WakeBatch&) = delete;

   private:
    Scene& scene_;
  };

  // Frame phases; the engine calls them.
  void RunStartPhase();
  void RunUpdatePhase();
  void RunEndOfFrame();

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;

  void Register(Component* c);
  void WakeAndEnable(Component* c);
  void Activated(const std::vector<GameObject*>& objects);
  void Deactivated(const std::vector<GameObject*>& objects);
  void QueueStart(Component* c);
  void TearDown(GameObject* object);
  void TearDownComponent(Component* c);
  void Free(GameObject* object);
  void AddRoot(Transform* t) { roots_.push_back(t); }
  void RemoveRoot(Transform* t);
  void Compact();

  bool runsLifecycle_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> components_;  // creation order; null where removed until the next compaction
  // Beside components_: 1 where the update phase has nothing to call (removed, or no Update of its own), so
  // the pass need not touch the component.
  std::vector<uint8_t> skipUpdate_;
  std::vector<Handle<Component>> startQueue_;
  std::vector<Handle<Object>> destroyQueue_;
  std::vector<Handle<Component>> batched_;
  int batchDepth_ = 0;
  uint64_t nextCreationIndex_ = 1;
  bool needsCompaction_ = false;
  bool tearingDown_ = false;
};

/// Creates an empty object in the active scene.
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
/// Schedules removal at the end of the frame, in the object's own scene.
void Destroy(GameObject* object);
void Destroy(Component* component);
template <class T>
T* FindObjectOfType() {
  return Scene::Active().FindObjectOfType<T>();
}

}  // namespace engine
