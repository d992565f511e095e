#include "engine/scene/game_object.h"

#include "base/scratch.h"
#include "engine/scene/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  auto t = std::unique_ptr<Transform>(new Transform());
  t->gameObject_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

namespace {
uint64_t g_layerEpoch = 0;
}  // namespace

void GameObject::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  // Only objects with a component that follows them (every collider does) concern the physics world; a
  // ball going to the pool's layer does not make every later cast look at every collider again.
  if (transform_->watchers_ > 0) ++g_layerEpoch;
}

uint64_t GameObject::LayerEpoch() {
  return g_layerEpoch;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Scratch<GameObject*> flipped;
  RefreshActive(*flipped);
  if (flipped->empty()) return;
  if (activeInHierarchy_) {
    scene_->Activated(*flipped);
  } else {
    scene_->Deactivated(*flipped);
  }
}

void GameObject::RefreshActive(std::vector<GameObject*>& flipped) {
  Transform* parent = transform_->Parent();
  bool now = activeSelf_ && (!parent || parent->GetGameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  flipped.push_back(this);
  for (Transform* child : transform_->Children()) child->GetGameObject().RefreshActive(flipped);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  scene_->Register(raw);
  if (raw->watchesTransform_) ++transform_->watchers_;
  return raw;
}

}  // namespace engine
