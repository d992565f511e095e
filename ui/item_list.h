// ItemList: the strip of skill items taken in this game, one row per item name with how often it was taken.
// Clicking a row shows the item in the tips popup, whose remove button then undoes one take of it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/live_instance.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "skills/item_data.h"
#include "ui/item_list_view_data.h"

class ItemList : public engine::Component {
 public:
  /// The strip of the running content, from its wake-up until it is destroyed.
  static ItemList* Instance() { return LiveInstance<ItemList>::Get(); }
  /// The parent of the rows.
  engine::Handle<engine::Transform> Root;
  /// The row template: a CustomButton on the row itself, a count text somewhere in it and a direct child
  /// "Icon" with an image.
  engine::Handle<engine::GameObject> Item;

  /// Counts one more take of the item under its name in the profile's language: a new row showing "1", the
  /// item's icon and a click that shows the item in the tips popup; or the existing row's count raised.
  void AddItem(const std::shared_ptr<ItemData>& _itemData);

  /// The rows, keyed by the item's name in the profile's language at its first add.
  const std::map<std::string, ItemListViewData>& Rows() const { return _itemListView; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  /// The row click: the tips popup shows the item in the current language and takes the row's remove action.
  void ShowRow(const std::string& key, const engine::Handle<engine::GameObject>& row,
               const std::shared_ptr<std::function<void()>>& removeAction);
  /// One take undone: one copy of the item's skill leaves the turret's template, the count falls, the row
  /// goes at zero. Nothing when the row is gone (or replaced by a newer one) or no turret exists.
  void RemoveTake(const std::string& key, const engine::Handle<engine::GameObject>& row);

  std::map<std::string, ItemListViewData> _itemListView;
};
