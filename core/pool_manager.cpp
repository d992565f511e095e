#include "core/pool_manager.h"

#include <algorithm>

#include "engine/scene/layers.h"
#include "engine/assets/prefab.h"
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
  if (auto it = Pool.find(inName); it != Pool.end()) {
    auto& list = it->second;
    while (!list.empty() && !go) {
      go = list.front().Get();
      list.erase(list.begin());
    }
  }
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
  auto& list = Pool[gameObject->Name()];
  if (std::none_of(list.begin(), list.end(), [&](const auto& h) { return h.Get() == gameObject; })) {
    list.emplace_back(gameObject);
  }
  gameObject->SetActive(false);
  gameObject->SetLayer(engine::LayerMask::NameToLayer("InPool"));
}

CV_COMPONENT(PoolManager) {}
