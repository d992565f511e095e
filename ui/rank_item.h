// RankItem: one row of the leaderboard (a list row or the player's own row): rank, name and score.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

class RankItem : public engine::Component {
 public:
  engine::Handle<engine::Text> 排名;
  engine::Handle<engine::Text> 名字;
  /// The score; on list rows followed by the colour line, so it renders rich text.
  engine::Handle<engine::Text> 分数;

  /// Sets the rank, the name and the score, in that order, then shows the row.
  void InitRankItem(const std::string& pm, const std::string& mz, const std::string& fs);
};
