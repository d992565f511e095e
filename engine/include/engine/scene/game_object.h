// A scene object: name, active flags, layer, tag, transform and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// The object's own flag.
  bool ActiveSelf() const { return activeSelf_; }
  /// Its own flag and every ancestor's are set.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Changes the own flag; components of the subtree are enabled or disabled (and woken) at once.
  void SetActive(bool active);

  int Layer() const { return layer_; }
  void SetLayer(int layer);
  /// Rises whenever an object with a component that follows its placement (every collider) changes layer;
  /// the physics world follows layers with it.
  static uint64_t LayerEpoch();
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  Transform& GetTransform() const { return *transform_; }
  Scene& GetScene() const { return *scene_; }

  /// Marks the object to survive the loading of another scene.
  void MarkDontDestroyOnLoad() { survivesSceneLoad_ = true; }
  bool SurvivesSceneLoad() const { return survivesSceneLoad_; }

  /// Adds a component; it wakes at once when the object is active in the hierarchy.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  /// Adds an already made component (the prefab loader makes them by type name).
  Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  /// The first component of the kind on this object or its descendants, in pre-order; inactive objects are
  /// searched only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->Children()) {
      if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  GameObject(Scene& scene, std::string name);

  Component* Attach(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (Transform* child : transform_->Children())
      child->GetGameObject().CollectInChildren(out, includeInactive);
  }
  // Recomputes the cached hierarchy flag of this subtree; appends the objects whose flag flipped.
  void RefreshActive(std::vector<GameObject*>& flipped);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool survivesSceneLoad_ = false;
  size_t sceneSlot_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
