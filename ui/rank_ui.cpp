#include "ui/rank_ui.h"

#include <array>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/prefab.h"
#include "engine/base/log.h"
#include "engine/serialize/serialize.h"
#include "online/backend_manager.h"
#include "ui/list_rows.h"
#include "ui/number_text.h"

namespace {

// The first three numbers of a stored JSON array of 32-bit integers; nothing for any other value.
std::optional<std::array<int32_t, 3>> ParseColour(std::string_view text) {
  // With exceptions off, malformed text gives a discarded value, which is not an array and so
  // fails the next check.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!j.is_array() || j.size() < 3) return std::nullopt;
  std::array<int32_t, 3> out{};
  // Every element is checked, not just the three that are kept: 255, 0, 10, 7 gives 255, 0, 10,
  // but a string in fourth place rejects the whole array.
  for (size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& v = j[i];
    int64_t n = 0;
    // Unsigned values are tested first because is_number_integer accepts them too:
    // 18446744073709551615 read as int64_t would become -1 and pass the range check below.
    if (v.is_number_unsigned()) {
      if (v.get<uint64_t>() > uint64_t{std::numeric_limits<int32_t>::max()}) return std::nullopt;
      n = static_cast<int64_t>(v.get<uint64_t>());
    } else if (v.is_number_integer()) {
      n = v.get<int64_t>();
      if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    } else {
      return std::nullopt;
    }
    if (i < 3) out[i] = static_cast<int32_t>(n);
  }
  return out;
}

// Position 0 is rank 1; widened so that the last position cannot overflow.
std::string Rank(int32_t position) {
  return std::to_string(int64_t{position} + 1);
}

}  // namespace

void RankUI::Awake() {
  LiveInstance<RankUI>::Hold(this);
  定时刷新();
}

void RankUI::OnDestroy() {
  LiveInstance<RankUI>::Release(this);
}

void RankUI::定时刷新() {
  StartTask(RefreshLoop());
}

engine::Task RankUI::RefreshLoop() {
  while (true) {
    Refresh排行榜();
    // The wait is counted from sending the requests, not from their replies, so a slow reply can
    // arrive after the next refresh has begun.
    co_await engine::Delay(kRefreshMilliseconds);
  }
}

void RankUI::Refresh排行榜() {
  BackendClient& client = BackendClient::Get();
  engine::Handle<RankUI> self(this);
  // A failed read is only logged; what the screen shows stays until a later refresh succeeds.
  client.GetLeaderboard(
      kStatistic, 0, kListSize,
      [self](const LeaderboardResult& result) {
        if (self) self->FillList(result);
      },
      [](const BackendError& e) { engine::Log::Error("GetLeaderboard == " + e.ErrorReport()); });
  // No player identifier: the backend answers with the logged-in player's own entry.
  client.GetLeaderboardAroundPlayer(
      kStatistic, "", 1,
      [self](const LeaderboardResult& result) {
        if (self) self->FillSelf(result);
      },
      [](const BackendError& e) { engine::Log::Error("GetLeaderboardAroundPlayer == " + e.ErrorReport()); });
  if (engine::ScrollRect* scroll = ScrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.f);
}

void RankUI::FillList(const LeaderboardResult& result) {
  engine::Transform* root = Root.Get();
  if (!root) {
    engine::Log::Error("RankUI on '" + GetGameObject().Name() + "': no Root; the list stays as it was");
    return;
  }
  engine::Handle<RankUI> self(this);
  BackendClient& client = BackendClient::Get();
  for (size_t i = 0; i < result.Leaderboard.size(); ++i) {
    engine::GameObject* row = ListRows::At(*root, Item.Get(), i);
    if (!row) {
      engine::Log::Error("RankUI on '" + GetGameObject().Name() + "': no Item to make more rows from");
      return;
    }
    row->SetActive(false);
    // Each reply fills the row and the entry fixed here, whatever later refreshes do with the row.
    engine::Handle<engine::GameObject> rowHandle(row);
    const PlayerLeaderboardEntry& entry = result.Leaderboard[i];
    client.GetUserData(
        entry.PlayerId, std::vector<std::string>{BackendManager::kBestRunColorKey},
        [self, rowHandle, entry](const GetUserDataResult& reply) {
          if (self && rowHandle) self->FillRowColor(*rowHandle, entry, reply);
        },
        nullptr);
  }
}

// Nothing is written to the row until its colour has been found and parsed, so both early returns
// leave it hidden.
void RankUI::FillRowColor(engine::GameObject& row, const PlayerLeaderboardEntry& entry,
                          const GetUserDataResult& reply) {
  auto stored = reply.Data.find(BackendManager::kBestRunColorKey);
  if (stored == reply.Data.end()) {
    engine::Log::Error("RankUI: a listed player has no best-run colour; the row stays hidden");
    return;
  }
  std::optional<std::array<int32_t, 3>> c = ParseColour(stored->second.Value);
  if (!c) {
    engine::Log::Error(
        "RankUI: a stored best-run colour is not an array of whole numbers; the row stays hidden");
    return;
  }
  const auto [c0, c1, c2] = *c;
  // Unclamped: a channel above 255 gives a value above 1.
  if (auto* image = row.GetComponent<engine::Image>()) {
    // Scales 0 to 255 down to 0 to 1, so 51 becomes 0.2; alpha is fixed at 1.
    image->color = {static_cast<float>(c0) / 255.f, static_cast<float>(c1) / 255.f,
                    static_cast<float>(c2) / 255.f, 1.f};
  }
  if (auto* item = row.GetComponent<RankItem>()) {
    // With score 1200 and colour 255, 0, 10 the label reads 1200 and, on a smaller second line,
    // RGB(255,0,10).
    std::string score = std::to_string(entry.StatValue) + "<br><size=-20>" + "RGB(" +
                        NumberText::Grouped(c0) + "," + NumberText::Grouped(c1) + "," +
                        NumberText::Grouped(c2) + ")</size>";
    item->InitRankItem(Rank(entry.Position), entry.DisplayName, score);
  }
  // InitRankItem has already shown a row that has a RankItem; this also shows one that has none.
  row.SetActive(true);
}

void RankUI::FillSelf(const LeaderboardResult& result) {
  RankItem* self = SelfRankItem.Get();
  if (!self) return;
  for (const PlayerLeaderboardEntry& entry : result.Leaderboard) {
    self->InitRankItem(Rank(entry.Position), entry.DisplayName, std::to_string(entry.StatValue));
    BackendManager* backend = BackendManager::Instance();
    auto* image = self->GetGameObject().GetComponent<engine::Image>();
    if (backend && image) image->color = backend->最好成绩用的颜色;
  }
}

CV_COMPONENT(RankUI) {
  f.Field("SelfRankItem", &RankUI::SelfRankItem);
  f.Field("ScrollRect", &RankUI::ScrollRect);
  f.Field("Root", &RankUI::Root);
  f.Field("Item", &RankUI::Item);
  f.Method("Refresh排行榜", &RankUI::Refresh排行榜);
}
