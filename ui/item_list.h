// ItemList: the strip of skill items taken in this game, one row per item name with how often it was taken.
// Rows are added by the turret when a skill item is taken; their click and the item tips come with the
// screens.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "skills/item_data.h"

class ItemList : public engine::Component {
 public:
  /// The strip of the running content, from its wake-up until it is destroyed.
  static inline engine::Handle<ItemList> Instance;
  /// The parent of the rows.
  engine::Handle<engine::Transform> Root;
  /// The row template: a count text somewhere in it and a direct child "Icon" with an image.
  engine::Handle<engine::GameObject> Item;

  /// Counts one more take of the item under its name in the profile's language: a new row showing "1" and
  /// the item's icon, or the existing row's count raised.
  void AddItem(const std::shared_ptr<ItemData>& _itemData);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Row {
    engine::Handle<engine::GameObject> ItemGameObject;
    std::shared_ptr<::ItemData> ItemData;
    int Num = 0;
  };
  std::map<std::string, Row> _itemListView;
};
