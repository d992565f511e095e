// ItemConfig: the table of skill items that a level-up can offer, and its draw by quality.
#pragma once

#include <memory>
#include <vector>

#include "engine/serialize.h"
#include "skills/item_data.h"

class ItemConfig : public engine::Asset {
 public:
  /// Every item that can be offered, in authoring order: inline, or {"asset": address}.
  std::vector<std::shared_ptr<ItemData>> ItemDatas;

  /// Rolls a quality q from 1 to 5, then picks uniformly among the items of quality q or lower (an item
  /// listed twice counts twice). Returns the table's own item. A roll without a candidate returns nullptr
  /// after one error line.
  std::shared_ptr<ItemData> GetRandomItemData() const;

  /// Refuses a table with an empty entry.
  void OnLoaded() override;
};
