// The device identifier and the session ticket are credentials: no log line of a whole session carries
// either, the backend's database keeps neither in the clear, and a short identifier leaves every log line
// exact.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gameplay/game_manager.h"
#include "online_fixture.h"

namespace online_test {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::SizeIs;

fs::path DatabasePath(const char* name) {
  return fs::temp_directory_path() /
         ("cv_credentials_" + std::to_string(::getpid()) + "_" + name + ".sqlite");
}

class Credentials : public OnlineTest {
 protected:
  Credentials() : OnlineTest(Fresh(DatabasePath("session"))) {}
  ~Credentials() override { Fresh(DatabasePath("session")); }

  static std::string Fresh(const fs::path& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix);
    return path.string();
  }
  /// Every byte the database keeps on disk, its write-ahead log included.
  static std::string DatabaseBytes(const fs::path& path) {
    std::string bytes;
    for (const char* suffix : {"", "-wal"}) {
      std::ifstream in(path.string() + suffix, std::ios::binary);
      bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bytes;
  }
};

TEST_F(Credentials, AWholeSessionLogsNeitherTheDeviceIdentifierNorTheTicketAndStoresNeitherInTheClear) {
  const std::string device = "credential-device-7c41e2b9";
  LogCapture log;
  BackendManager* service = LogIn(device);
  h.Step(3);
  ASSERT_FALSE(recorder->Of("UpdateUserData").empty());
  const std::string ticket = recorder->Of("UpdateUserData")[0]["sessionTicket"];
  ASSERT_THAT(ticket, SizeIs(64));

  // A game with an unlock and a high score, the reads that log what they receive, and calls the backend
  // refuses, whose error lines come back from the service.
  MakeColourTable({{Color32{10, 20, 30, 255}, {{语言枚举::English, "Teal"}}}});
  MakeGameScene(10, 20, 30.f);
  GameManager::Instance()->StartGame();
  service->UnlockColor(10, 20, 30);
  service->ChangeDisPlayName("凭据测试");
  service->ChangeDisPlayName("x");
  service->SubmitHighScore(42);
  BackendManager::GetLeaderboard(10);
  BackendManager::GetLeaderboardAroundPlayer(10);
  BackendManager::GetSelfLeaderboard();
  BackendManager::SetEntityObject("", "title_player_account");
  service->GetUserDataFromBackend();
  GameManager::Instance()->EndGame();
  WakeService(device + " refused");
  h.Step(10);

  ASSERT_GT(log.Lines().size(), 8u) << "the session wrote its lines";
  EXPECT_THAT(log.Errors(), Contains(HasSubstr("LoginWithDevice: InvalidParams")));
  for (const LogLine& line : log.Lines()) {
    EXPECT_THAT(line.text, Not(HasSubstr(device)));
    EXPECT_THAT(line.text, Not(HasSubstr(ticket)));
  }
  const std::string stored = DatabaseBytes(DatabasePath("session"));
  ASSERT_GT(stored.size(), 0u);
  EXPECT_EQ(stored.find(device), std::string::npos) << "the device identifier is kept only as a digest";
  EXPECT_EQ(stored.find(ticket), std::string::npos) << "the ticket is kept only as a digest";
}

TEST_F(Credentials, AShortDeviceIdentifierLeavesEveryLogLineExact) {
  Player other = OtherPlayer("credential-other-device");
  bool scored = false;
  other.client->UpdatePlayerStatistics(
      {{"每日最高分数排行榜", 120}}, [&](const bool&) { scored = true; }, nullptr);
  ASSERT_TRUE(h.StepUntil([&] { return scored; }, 10));
  BackendManager* service = LogIn("1");
  MakeGameScene(1, 1, 1.f);
  h.Step(3);
  service->SubmitHighScore(11);
  h.Step(3);

  LogCapture log;
  BackendManager::GetLeaderboard(10);
  h.Step(3);
  engine::Log::Info("Chroma Volley: ran 120 frames");
  EXPECT_THAT(log.Infos(),
              ::testing::ElementsAre("GetLeaderboard == GetLeaderboardRequest Success",
                                     "GetLeaderboard == 0 == " + other.id + " == 120",
                                     "GetLeaderboard == 1 == " + service->UserData->DisplayName + " == 11",
                                     "Chroma Volley: ran 120 frames"));
}

}  // namespace
}  // namespace online_test
