#include "ui/list_rows.h"

#include "engine/assets/prefab.h"

engine::GameObject* ListRows::At(engine::Transform& root, const engine::GameObject* item, size_t i) {
  if (root.ChildCount() > i) return &root.GetChild(i)->GetGameObject();
  return item ? engine::Instantiate(*item, &root) : nullptr;
}
