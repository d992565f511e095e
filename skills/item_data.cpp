#include "skills/item_data.h"

#include "engine/serialize/serialize.h"

CV_ASSET(ItemData) {
  f.Field("Icon", &ItemData::Icon);
  f.Field("品质", &ItemData::品质);
  f.Field("技能", &ItemData::技能);
  f.Field("技能数据", &ItemData::技能数据);
  f.Field("名字", &ItemData::名字);
  f.Field("描述", &ItemData::描述);
}
