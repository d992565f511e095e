/*
 * Binds each authored key to its ItemData field for the serializer.
 */
#include "skills/item_data.h"

CV_ASSET(ItemData) {
  f("Icon", &ItemData::Icon)("品质", &ItemData::品质)("技能", &ItemData::技能)(
      "技能数据", &ItemData::技能数据)("名字", &ItemData::名字)("描述", &ItemData::描述);
}
