// ItemListViewData: one row of the collected-item strip.
#pragma once

#include <memory>

#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "skills/item_data.h"

struct ItemListViewData {
  /// The row.
  engine::Handle<engine::GameObject> ItemGameObject;
  /// The item of the row's first add.
  std::shared_ptr<::ItemData> ItemData;
  /// Takes of the item not yet removed; at least 1 while the row exists.
  int Num = 0;
};
