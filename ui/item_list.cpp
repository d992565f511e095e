#include "ui/item_list.h"

#include "core/saturating_math.h"
#include "engine/prefab.h"
#include "engine/serialize.h"
#include "engine/ui.h"
#include "online/backend_manager.h"

void ItemList::Awake() {
  Instance = this;
}

void ItemList::OnDestroy() {
  if (Instance == this) Instance.Reset();
}

void ItemList::AddItem(const std::shared_ptr<ItemData>& _itemData) {
  if (!_itemData) return;
  语言枚举 language = 语言枚举::None;
  if (BackendManager* backend = BackendManager::Instance.Get(); backend && backend->UserData) {
    language = backend->UserData->语言枚举;
  }
  // No fallback language: an item without a name in it files under the empty name.
  auto name = _itemData->名字.find(language);
  const std::string key = name == _itemData->名字.end() ? std::string() : name->second;

  auto it = _itemListView.find(key);
  if (it != _itemListView.end() && it->second.ItemGameObject) {
    Row& row = it->second;
    row.Num = SaturatingMath::Add(row.Num, 1);
    if (auto* count = row.ItemGameObject->GetComponentInChildren<engine::Text>(true)) {
      count->text = std::to_string(row.Num);
    }
    return;
  }
  engine::GameObject* itemTemplate = Item.Get();
  if (!itemTemplate) return;
  engine::GameObject* made = engine::Instantiate(*itemTemplate, Root.Get());
  made->SetActive(true);
  if (auto* count = made->GetComponentInChildren<engine::Text>(true)) count->text = "1";
  if (engine::Transform* icon = made->GetTransform().Find("Icon")) {
    if (auto* image = icon->GetGameObject().GetComponent<engine::Image>()) image->sprite = _itemData->Icon;
  }
  _itemListView[key] = Row{made, _itemData, 1};
}

CV_COMPONENT(ItemList) {
  f("Root", &ItemList::Root)("Item", &ItemList::Item);
}
