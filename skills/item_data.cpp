#include "skills/item_data.h"

void ItemData::OnLoaded() {
  if (品质 < 1 || 品质 > 5) {
    throw engine::ContentError("ItemData: 品质 " + std::to_string(品质) + " lies outside 1..5");
  }
}

CV_ASSET(ItemData) {
  f("Icon", &ItemData::Icon)("品质", &ItemData::品质)("技能", &ItemData::技能)(
      "技能数据", &ItemData::技能数据)("名字", &ItemData::名字)("描述", &ItemData::描述);
}
