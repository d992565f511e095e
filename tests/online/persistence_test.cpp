// The embedded backend on a database file: every write it acknowledged is there after the service restarts,
// and the returning player's login restores it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/assets/assets.h"
#include "engine/loop/harness.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "online/backend_client.h"
#include "online/backend_manager.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// The worker answers in real time: a generous number of frames, never a sleep.
constexpr int64_t kFrames = 5'000'000;

class BackendRestart : public ::testing::Test {
 protected:
  // The process id keeps test processes that run side by side out of each other's directory. The
  // directory is emptied first because ids are reused: a database left under the same id would let
  // the first login find an old account.
  BackendRestart() {
    dir = fs::temp_directory_path() / ("cv_backend_restart_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    database = (dir / "backend.sqlite").string();
  }
  // Run overrides the device id, and without the reset that override would reach later tests in
  // this process.
  ~BackendRestart() override {
    Settings::Reset();
    fs::remove_all(dir);
  }
  /// One run of the game against the database: a fresh engine and a fresh service on the file.
  struct Run {
    explicit Run(const std::string& database) {
      AssetCatalog::Configure({CV_TEST_DATA, /*threaded=*/false});
      Settings::Reset();
      // Set before the service is created and the same in both runs: this id is what leads the
      // second login back to the first run's account.
      Settings::Override("deviceId", "restart-survivor-device");
      client = &BackendClient::Use(MakeInProcessTransport(database, /*worker=*/true));
      service = CreateGameObject("入口")->AddComponent<BackendManager>();
      // A fatal assertion cannot stand in a constructor, so a login that does not finish only
      // marks a failure here; the test checks UserData again before reading it.
      EXPECT_TRUE(h.StepUntil([&] { return service->UserData != nullptr; }, kFrames));
    }
    Harness h{1, 1.f / 64};
    BackendClient* client = nullptr;
    BackendManager* service = nullptr;
  };

  fs::path dir;
  std::string database;
};

TEST_F(BackendRestart, EveryAcknowledgedWriteIsThereAfterARestart) {
  std::string id;
  {
    Run first(database);
    ASSERT_NE(first.service->UserData, nullptr);
    id = first.service->UserData->DisplayName;
    BackendClient& c = *first.client;
    int acks = 0;
    auto ack = [&acks](const auto&) { ++acks; };
    auto fail = [](const BackendError& e) { ADD_FAILURE() << e.ErrorReport(); };
    c.UpdateUserData(
        {{"UserData",
          R"({"DisplayName":"重启之前","语言枚举":3,"玩过":true,"最好成绩":55,"初始加成":[2,2,2]})"},
         {"已经解锁的颜色", "[4,0,9]"}},
        DataPermission::Private, ack, fail);
    c.UpdateUserData({{"最好成绩用的颜色", "[300,0,0]"}}, DataPermission::Public, ack, fail);
    c.UpdatePlayerStatistics({{"每日最高分数排行榜", 55}}, ack, fail);
    c.UpdateUserTitleDisplayName("重启之前", ack, fail);
    ASSERT_TRUE(first.h.StepUntil([&] { return acks == 4; }, kFrames));
  }

  Run second(database);
  BackendManager* service = second.service;
  ASSERT_NE(service->UserData, nullptr);
  EXPECT_EQ(service->UserData->DisplayName, "重启之前");
  EXPECT_EQ(service->UserData->语言枚举, 语言枚举::한국어);
  EXPECT_EQ(service->UserData->最好成绩, 55);
  EXPECT_THAT(service->UserData->初始加成.value(), ::testing::ElementsAre(2, 2, 2));
  EXPECT_THAT(service->已经解锁的颜色, ::testing::ElementsAre(4, 0, 9));
  EXPECT_EQ(service->最好成绩用的颜色, Color(300.f / 255.f, 0, 0, 1));

  std::optional<LeaderboardResult> board;
  second.client->GetLeaderboard(
      "每日最高分数排行榜", 0, 10, [&](const LeaderboardResult& r) { board = r; }, nullptr);
  ASSERT_TRUE(second.h.StepUntil([&] { return board.has_value(); }, kFrames));
  ASSERT_THAT(board->Leaderboard, ::testing::SizeIs(1));
  EXPECT_EQ(board->Leaderboard[0].PlayerId, id) << "the same account, found by the device";
  EXPECT_EQ(board->Leaderboard[0].DisplayName, "重启之前");
  EXPECT_EQ(board->Leaderboard[0].StatValue, 55);
}

}  // namespace
