#include "ui/rank_item.h"

#include "engine/scene/game_object.h"
#include "engine/serialize/serialize.h"

namespace {
void Set(const engine::Handle<engine::Text>& label, const std::string& value) {
  if (engine::Text* text = label.Get()) text->text = value;
}
}  // namespace

void RankItem::InitRankItem(const std::string& pm, const std::string& mz, const std::string& fs) {
  Set(排名, pm);
  Set(名字, mz);
  Set(分数, fs);
  GetGameObject().SetActive(true);
}

CV_COMPONENT(RankItem) {
  f.Field("排名", &RankItem::排名, engine::FieldRule::Required);
  f.Field("名字", &RankItem::名字, engine::FieldRule::Required);
  f.Field("分数", &RankItem::分数, engine::FieldRule::Required);
}
