#include "core/pool_manager.h"

#include <algorithm>

#include "engine/assets/prefab.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/serialize/serialize.h"

void PoolManager::Initialize() {
  engine::GameObject* root = engine::CreateGameObject("PoolRoot");
  root->GetTransform().SetParent(&GetTransform(), true);
  root->GetTransform().SetAsFirstSibling();
  PoolRoot = &root->GetTransform();
}

engine::GameObject* PoolManager::GetGameObject(const std::string& inName, const engine::GameObject* inObj,
                                               engine::Transform* parent, engine::Vec3 Pos,
                                               engine::Quat quaternion, float Scale) {
  engine::Transform* target = parent ? parent : PoolRoot.Get();
  engine::GameObject* go = nullptr;
  if (auto it = Pool.find(inName); it != Pool.end()) go = it->second.TakeOldest();
  if (go) {
    engine::Transform& t = go->GetTransform();
    t.SetPositionAndRotation(Pos, quaternion);
    if (t.Parent() != target) t.SetParent(target, true);
    go->SetActive(true);
  } else if (inObj) {
    go = engine::Instantiate(*inObj, Pos, quaternion, target);
  } else {
    go = engine::CreateGameObject(inName);
    go->GetTransform().SetPositionAndRotation(Pos, quaternion);
    if (target) go->GetTransform().SetParent(target, true);
  }
  go->SetName(inName);
  go->GetTransform().SetLocalScale({Scale, Scale, Scale});
  go->SetLayer(inObj ? inObj->Layer() : engine::LayerMask::kDefault);
  return go;
}

void PoolManager::AddGameObjectToPool(engine::GameObject* gameObject) {
  if (!gameObject || !gameObject->IsAlive()) return;
  auto it = Pool.find(gameObject->Name());
  if (it == Pool.end()) it = Pool.emplace(gameObject->Name(), PoolList{}).first;
  if (!it->second.Holds(gameObject)) it->second.Append(gameObject);
  gameObject->SetActive(false);
  gameObject->SetLayer(engine::LayerMask::NameToLayer("InPool"));
}

bool PoolManager::PoolList::Holds(const engine::GameObject* go) const {
  auto it = listed.find(go);
  // An entry of an object that is gone may share its address with a new one.
  return it != listed.end() && it->second.Get() == go;
}

void PoolManager::PoolList::Append(engine::GameObject* go) {
  queue.emplace_back(go);
  if (auto it = listed.find(go); it != listed.end()) {
    it->second = go;
  } else if (!spare.empty()) {
    Listed::node_type node = std::move(spare.back());
    spare.pop_back();
    node.key() = go;
    node.mapped() = go;
    listed.insert(std::move(node));
  } else {
    listed.emplace(go, go);
  }
}

engine::GameObject* PoolManager::PoolList::TakeOldest() {
  engine::GameObject* go = nullptr;
  while (head < queue.size() && !go) {
    engine::Handle<engine::GameObject>& front = queue[head++];
    go = front.Get();
    // An object that went while pooled is skipped; its entry in `listed` is dead and never matches.
    if (go) {
      if (Listed::node_type node = listed.extract(go)) {
        node.mapped().Reset();
        spare.push_back(std::move(node));
      }
    }
    front.Reset();
  }
  // The taken front is dropped once it outweighs what is still listed, so each take pays for its share.
  if (head == queue.size()) {
    queue.clear();
    head = 0;
  } else if (head > 32 && head > queue.size() - head) {
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(head));
    head = 0;
  }
  return go;
}

CV_COMPONENT(PoolManager) {}
