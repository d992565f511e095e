#include "skills/item_config.h"

#include <string>

#include "engine/log.h"
#include "engine/random.h"

std::shared_ptr<ItemData> ItemConfig::GetRandomItemData() const {
  const int q = engine::Random::Range(1, 6);
  std::vector<std::shared_ptr<ItemData>> candidates;
  for (const auto& item : ItemDatas) {
    if (item && item->品质 <= q) candidates.push_back(item);
  }
  if (candidates.empty()) {
    engine::Log::Error("ItemConfig: no item of quality " + std::to_string(q) +
                       " or lower to draw; the table needs an item of quality 1");
    return nullptr;
  }
  return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

void ItemConfig::OnLoaded() {
  for (size_t i = 0; i < ItemDatas.size(); ++i) {
    if (!ItemDatas[i])
      throw engine::ContentError("ItemConfig: ItemDatas[" + std::to_string(i) + "] is empty");
  }
}

CV_ASSET(ItemConfig) {
  f("ItemDatas", &ItemConfig::ItemDatas);
}
