#include "engine/scene/scene.h"

#include <algorithm>

#include "base/guard.h"
#include "base/scratch.h"

namespace engine {

namespace {
Scene* g_active = nullptr;

void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
  out.push_back(root);
  for (Transform* child : root->GetTransform().Children()) CollectSubtree(&child->GetGameObject(), out);
}

std::string Where(const char* phase, Component* c) {
  return std::string(phase) + " of " + TypeName(typeid(*c)) + " on '" + c->GetGameObject().Name() + "'";
}
}  // namespace

Scene::Scene(bool runsLifecycle) : runsLifecycle_(runsLifecycle) {}

Scene::~Scene() {
  tearingDown_ = true;
  // Destroy everything the way a frame end would, so that OnDisable and OnDestroy still run.
  for (Transform* root : std::vector<Transform*>(roots_)) Destroy(&root->GetGameObject());
  RunEndOfFrame();
  // Objects made by OnDestroy handlers during the teardown go without callbacks.
  while (!roots_.empty()) Free(&roots_.back()->GetGameObject());
  if (g_active == this) g_active = nullptr;
}

Scene& Scene::Active() {
  assert(g_active && "no active scene: create an Engine first");
  return *g_active;
}

bool Scene::HasActive() {
  return g_active != nullptr;
}
void Scene::SetActive(Scene* scene) {
  g_active = scene;
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* go = owned.get();
  go->sceneSlot_ = objects_.size();
  objects_.push_back(std::move(owned));
  roots_.push_back(&go->GetTransform());
  if (parent) go->GetTransform().SetParent(parent, false);
  return go;
}

void Scene::Register(Component* c) {
  c->creationIndex_ = nextCreationIndex_++;
  c->sceneSlot_ = components_.size();
  components_.push_back(c);
  skipUpdate_.push_back(0);
  if (!runsLifecycle_) return;
  if (batchDepth_ > 0) {
    batched_.emplace_back(c);
    return;
  }
  if (c->GetGameObject().ActiveInHierarchy()) WakeAndEnable(c);
}

void Scene::WakeAndEnable(Component* c) {
  if (!c->awoken_) {
    c->awoken_ = true;
    Guarded([c] { return Where("Awake", c); }, [c] { c->Awake(); });
  }
  if (!c->IsAlive() || c->destroyPending_ || !c->GetGameObject().ActiveInHierarchy()) return;
  if (!c->enabled_) {
    c->enabled_ = true;
    Guarded([c] { return Where("OnEnable", c); }, [c] { c->OnEnable(); });
  }
  QueueStart(c);
}

void Scene::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.emplace_back(c);
}

void Scene::Activated(const std::vector<GameObject*>& objects) {
  if (!runsLifecycle_) return;
  Scratch<Handle<Component>> todo;
  for (GameObject* go : objects) {
    // The transform, an object's first component and its only one of that kind, is never enabled.
    const Component* transform = &go->GetTransform();
    for (const auto& c : go->Components()) {
      if (c.get() != transform) todo->emplace_back(c.get());
    }
  }
  for (auto& h : *todo) {
    Component* c = h.Get();
    if (!c || !c->GetGameObject().ActiveInHierarchy()) continue;
    if (batchDepth_ > 0 && !c->awoken_) continue;  // the batch wakes it
    WakeAndEnable(c);
  }
}

void Scene::Deactivated(const std::vector<GameObject*>& objects) {
  if (!runsLifecycle_) return;
  Scratch<Handle<Component>> todo;
  for (GameObject* go : objects) {
    const Component* transform = &go->GetTransform();
    for (const auto& c : go->Components()) {
      if (c.get() != transform) todo->emplace_back(c.get());
    }
  }
  for (auto& h : *todo) {
    Component* c = h.Get();
    if (!c || !c->enabled_ || c->GetGameObject().ActiveInHierarchy()) continue;
    c->enabled_ = false;
    Guarded([c] { return Where("OnDisable", c); }, [c] { c->OnDisable(); });
  }
}

Scene::WakeBatch::WakeBatch(Scene& scene) : scene_(scene) {
  ++scene_.batchDepth_;
}

Scene::WakeBatch::~WakeBatch() {
  if (--scene_.batchDepth_ > 0) return;
  auto batch = std::move(scene_.batched_);
  scene_.batched_.clear();
  for (auto& h : batch) {
    Component* c = h.Get();
    if (c && c->GetGameObject().ActiveInHierarchy()) scene_.WakeAndEnable(c);
  }
}

void Scene::RunStartPhase() {
  while (!startQueue_.empty()) {
    auto batch = std::move(startQueue_);
    startQueue_.clear();
    std::stable_sort(batch.begin(), batch.end(), [](const Handle<Component>& a, const Handle<Component>& b) {
      auto ia = a.Get() ? a.Get()->creationIndex_ : 0;
      auto ib = b.Get() ? b.Get()->creationIndex_ : 0;
      return ia < ib;
    });
    for (auto& h : batch) {
      Component* c = h.Get();
      if (!c) continue;
      c->startQueued_ = false;
      // An object switched off before its first frame starts when it is switched on again.
      if (c->started_ || !c->GetGameObject().ActiveInHierarchy()) continue;
      c->started_ = true;
      Guarded([c] { return Where("Start", c); }, [c] { c->Start(); });
    }
  }
}

void Scene::RunUpdatePhase() {
  // Components added during the pass have not started, so the pass covers those that existed before it.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    if (skipUpdate_[i]) continue;
    Component* c = components_[i];
    if (!c || !c->started_ || !c->GetGameObject().ActiveInHierarchy()) continue;
    Guarded([c] { return Where("Update", c); }, [c] { c->Update(); });
    if (c->updateIsEmpty_) skipUpdate_[i] = 1;
  }
}

void Scene::Destroy(GameObject* object) {
  if (!object || !object->IsAlive() || object->destroyPending_) return;
  object->destroyPending_ = true;
  destroyQueue_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || !component->IsAlive() || component->destroyPending_) return;
  // The transform goes only with its object.
  if (dynamic_cast<Transform*>(component)) return;
  component->destroyPending_ = true;
  destroyQueue_.emplace_back(component);
}

void Scene::RunEndOfFrame() {
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& h : queue) {
      Object* o = h.Get();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        TearDown(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        TearDownComponent(c);
      }
    }
  }
  if (needsCompaction_) Compact();
}

void Scene::TearDown(GameObject* object) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  std::vector<Handle<Component>> comps;
  for (GameObject* go : subtree) {
    go->destroyPending_ = true;
    for (const auto& c : go->Components()) comps.emplace_back(c.get());
  }
  if (runsLifecycle_) {
    for (auto& h : comps) {
      Component* c = h.Get();
      if (!c || !c->enabled_) continue;
      c->enabled_ = false;
      Guarded([c] { return Where("OnDisable", c); }, [c] { c->OnDisable(); });
    }
    for (auto& h : comps) {
      Component* c = h.Get();
      if (!c || !c->awoken_) continue;
      Guarded([c] { return Where("OnDestroy", c); }, [c] { c->OnDestroy(); });
    }
  }
  if (object->IsAlive()) Free(object);
}

void Scene::TearDownComponent(Component* c) {
  if (runsLifecycle_) {
    if (c->enabled_) {
      c->enabled_ = false;
      Guarded([c] { return Where("OnDisable", c); }, [c] { c->OnDisable(); });
    }
    if (c->awoken_ && c->IsAlive()) Guarded([c] { return Where("OnDestroy", c); }, [c] { c->OnDestroy(); });
  }
  if (!c->IsAlive()) return;
  GameObject& go = c->GetGameObject();
  if (c->watchesTransform_) --go.GetTransform().watchers_;
  components_[c->sceneSlot_] = nullptr;
  skipUpdate_[c->sceneSlot_] = 1;
  needsCompaction_ = true;
  c->Kill();
  std::erase_if(go.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void Scene::Free(GameObject* object) {
  Transform& t = object->GetTransform();
  if (Transform* parent = t.Parent()) {
    std::erase(parent->children_, &t);
  } else {
    RemoveRoot(&t);
  }
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* go : subtree) {
    for (const auto& c : go->Components()) {
      if (!dynamic_cast<Transform*>(c.get())) {
        components_[c->sceneSlot_] = nullptr;
        skipUpdate_[c->sceneSlot_] = 1;
      }
      c->Kill();
    }
    go->Kill();
  }
  needsCompaction_ = true;
  // Children first, so no object outlives its parent's storage.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* go = *it;
    size_t slot = go->sceneSlot_;
    if (slot != objects_.size() - 1) {
      std::swap(objects_[slot], objects_.back());
      objects_[slot]->sceneSlot_ = slot;
    }
    objects_.pop_back();
  }
}

void Scene::RemoveRoot(Transform* t) {
  std::erase(roots_, t);
}

void Scene::Compact() {
  size_t w = 0;
  for (size_t r = 0; r < components_.size(); ++r) {
    if (Component* c = components_[r]) {
      c->sceneSlot_ = w;
      skipUpdate_[w] = skipUpdate_[r];
      components_[w++] = c;
    }
  }
  components_.resize(w);
  skipUpdate_.resize(w);
  needsCompaction_ = false;
}

void Scene::UnloadNonPersistent() {
  for (Transform* root : std::vector<Transform*>(roots_)) {
    if (!root->GetGameObject().SurvivesSceneLoad()) Destroy(&root->GetGameObject());
  }
}

GameObject* CreateGameObject(std::string name, Transform* parent) {
  return Scene::Active().CreateGameObject(std::move(name), parent);
}

void Destroy(GameObject* object) {
  if (object) object->GetScene().Destroy(object);
}

void Destroy(Component* component) {
  if (component) component->GetGameObject().GetScene().Destroy(component);
}

}  // namespace engine
