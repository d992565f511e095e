#include "ui/item_list.h"

#include <algorithm>

#include "core/saturating_math.h"
#include "engine/assets/prefab.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/serialize/serialize.h"
#include "engine/ui/ui.h"
#include "gameplay/turret.h"
#include "online/backend_manager.h"
#include "ui/custom_button.h"
#include "ui/tips_ui.h"

namespace {

void ShowCount(engine::GameObject& row, int num) {
  if (auto* count = row.GetComponentInChildren<engine::Text>(true)) count->text = std::to_string(num);
}

}  // namespace

void ItemList::Awake() {
  LiveInstance<ItemList>::Hold(this);
}

void ItemList::OnDestroy() {
  LiveInstance<ItemList>::Release(this);
}

void ItemList::AddItem(const std::shared_ptr<ItemData>& _itemData) {
  if (!_itemData) return;
  // Items whose names read the same in this language share one row.
  const std::string key = TextFor(_itemData->名字, BackendManager::ProfileLanguage());

  auto it = _itemListView.find(key);
  // An entry whose row object is gone counts as absent; the assignment at the end then replaces it
  // with a new row and a count of 1.
  if (it != _itemListView.end() && it->second.ItemGameObject) {
    ItemListViewData& entry = it->second;
    entry.Num = SaturatingMath::Add(entry.Num, 1);
    ShowCount(*entry.ItemGameObject, entry.Num);
    return;
  }
  engine::GameObject* itemTemplate = Item.Get();
  if (!itemTemplate) {
    engine::Log::Error("ItemList '" + GetGameObject().Name() + "': no row template; the item is not listed");
    return;
  }
  engine::GameObject* made = engine::Instantiate(*itemTemplate, Root.Get());
  // The template may be kept inactive; its copy is shown either way.
  made->SetActive(true);
  ShowCount(*made, 1);
  if (engine::Transform* icon = made->GetTransform().Find("Icon")) {
    if (auto* image = icon->GetGameObject().GetComponent<engine::Image>()) image->sprite = _itemData->Icon;
  }
  engine::Handle<engine::GameObject> row(made);
  if (auto* button = made->GetComponent<CustomButton>()) {
    engine::Handle<ItemList> self(this);
    // One remove action per row, made at its first click and handed to the popup at every click.
    auto removeAction = std::make_shared<std::function<void()>>();
    // The listener holds the strip and the row by handle and tests the strip at each click, so a
    // click after its destruction does nothing.
    button->ClickEvent.AddListener([self, key, row, removeAction] {
      if (self) self->ShowRow(key, row, removeAction);
    });
  } else {
    engine::Log::Error("ItemList '" + GetGameObject().Name() + "': the row template has no CustomButton");
  }
  _itemListView[key] = ItemListViewData{row, _itemData, 1};
}

void ItemList::ShowRow(const std::string& key, const engine::Handle<engine::GameObject>& row,
                       const std::shared_ptr<std::function<void()>>& removeAction) {
  auto it = _itemListView.find(key);
  if (it == _itemListView.end() || it->second.ItemGameObject.Get() != row.Get()) return;
  TipsUI* tips = TipsUI::Instance();
  if (!tips) return;
  const ItemData& item = *it->second.ItemData;
  const 语言枚举 language = BackendManager::ProfileLanguage();
  tips->Show信息(TextFor(item.名字, language), TextFor(item.描述, language), item.品质, item.Icon);
  if (!*removeAction) {
    engine::Handle<ItemList> self(this);
    *removeAction = [self, key, row] {
      if (self) self->RemoveTake(key, row);
    };
  }
  tips->RemoveAction = *removeAction;
}

void ItemList::RemoveTake(const std::string& key, const engine::Handle<engine::GameObject>& row) {
  auto it = _itemListView.find(key);
  if (it == _itemListView.end() || !row || it->second.ItemGameObject.Get() != row.Get()) return;
  炮台* turret = 炮台::Instance();
  if (!turret) return;
  ItemListViewData& entry = it->second;
  // Copies are recognised by the lineage they carry from the item's own skill, never by equal fields.
  const std::shared_ptr<SkillBase>& master = entry.ItemData->技能;
  if (auto& skills = turret->小球属性.SkillBases; skills && master) {
    auto copy = std::find_if(skills->begin(), skills->end(),
                             [&](const std::shared_ptr<SkillBase>& s) { return s && s->IsCopyOf(*master); });
    if (copy != skills->end()) skills->erase(copy);
  }
  if (entry.Num >= 2) {
    entry.Num -= 1;
    ShowCount(*entry.ItemGameObject, entry.Num);
    return;
  }
  engine::Destroy(entry.ItemGameObject.Get());
  _itemListView.erase(it);
}

CV_COMPONENT(ItemList) {
  f.Field("Root", &ItemList::Root);
  f.Field("Item", &ItemList::Item);
}
