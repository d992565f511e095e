// RankUI: the leaderboard screen; the best hundred players of the high-score statistic, each row tinted with
// that player's best-run colour, and the player's own row. Refreshes itself as it wakes and every five
// minutes.
#pragma once

#include <cstdint>

#include "core/live_instance.h"
#include "engine/loop/task.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui.h"
#include "online/backend_client.h"
#include "ui/rank_item.h"

class RankUI : public engine::Component {
 public:
  /// This screen, from its wake-up until it is destroyed.
  static RankUI* Instance() { return LiveInstance<RankUI>::Get(); }
  /// The player's own row.
  engine::Handle<RankItem> SelfRankItem;
  /// The scroll view that holds the list.
  engine::Handle<engine::ScrollRect> ScrollRect;
  /// The parent of the list rows: child i shows entry i of the latest reply.
  engine::Handle<engine::Transform> Root;
  /// The row template (a RankItem and an image on its root object), cloned under Root as needed.
  engine::Handle<engine::GameObject> Item;

  static constexpr const char* kStatistic = "每日最高分数排行榜";
  static constexpr int32_t kListSize = 100;
  static constexpr int64_t kRefreshMilliseconds = 300000;

  /// Sends the two leaderboard reads and scrolls the list to the top; the replies fill the rows later.
  void Refresh排行榜();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  /// Starts the refresh loop, bound to this screen: it ends once the screen is gone.
  void 定时刷新();
  engine::Task RefreshLoop();
  void FillList(const LeaderboardResult& result);
  void FillRowColor(engine::GameObject& row, const PlayerLeaderboardEntry& entry,
                    const GetUserDataResult& reply);
  void FillSelf(const LeaderboardResult& result);
};
