// The backend reads that only write to the log: the high-score board (which keeps each player's best and
// orders ties by who got there first), the board around the player, the player's own entry, and the sample
// entity write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "online_fixture.h"

namespace online_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

// Checks the lines that the service's leaderboard reads and sample entity write put in the log,
// and the requests they send. Submit fills the board for other players, Read captures the lines of
// a single call once its answer is in, and Texts picks out those of one level. The calls under
// test are static and act for whichever player LogIn logged in; without a login they are refused.
// Frames are stepped after a login so that its own log lines do not fall into a later capture.
class BackendReads : public OnlineTest {
 protected:
  // Returns only after the answer, so the order of the calls is the order in which scores reach
  // the board. The order of ties depends on that.
  void Submit(BackendClient& player, int32_t score) {
    bool done = false;
    player.UpdatePlayerStatistics(
        {{"每日最高分数排行榜", score}}, [&](const bool&) { done = true; },
        [](const BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(h.StepUntil([&] { return done; }, 10));
  }
  /// The lines a read writes once its answer is in.
  std::vector<LogLine> Read(const std::function<void()>& read) {
    // Created here and not in the test, so that lines from logins and submissions made earlier are
    // left out.
    LogCapture log;
    read();
    EXPECT_THAT(log.Lines(), IsEmpty()) << "the answer comes in a later frame";
    h.Step(2);
    return log.Lines();
  }
  static std::vector<std::string> Texts(const std::vector<LogLine>& lines, LogLevel level) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
      if (l.level == level) out.push_back(l.text);
    }
    return out;
  }
};

TEST_F(BackendReads, TheBoardKeepsEachBestOrdersTiesByWhoCameFirstAndLogsPositionsFromZero) {
  BackendManager* service = LogIn("reads-board-service-device");
  MakeGameScene(1, 2, 3);
  h.Step(3);
  // A new account's profile is named by its player identifier, and the board is expected to show
  // the same text.
  const std::string self = service->UserData->DisplayName;
  // Each other player has a client of its own, so these logins do not replace the service's
  // session.
  Player first = OtherPlayer("reads-board-first-device");
  Player last = OtherPlayer("reads-board-last-device");
  // Sent before the service's equal score, which makes this player position 0 and the service's
  // player position 1.
  Submit(*first.client, 30);
  service->SubmitHighScore(30);
  // SubmitHighScore is given no callback to wait on, so fixed steps let the write land before the
  // next score goes out.
  h.Step(2);
  service->SubmitHighScore(20);  // lower: the board keeps 30
  h.Step(2);
  Submit(*last.client, 10);

  struct Case {
    const char* name;
    std::function<void()> read;
    std::vector<std::string> lines;
  };
  const std::string top = "GetLeaderboard == ";
  const std::string around = "GetLeaderboardAroundPlayer == ";
  // Positions count from the top of the whole board, not from the first row returned: the self
  // read gets one row and still logs position 1. TopTwo leaves out the row with 10, while three
  // rows around the player cover the whole board.
  const std::vector<Case> cases = {
      {"Top",
       [] { BackendManager::GetLeaderboard(5); },
       {top + "GetLeaderboardRequest Success", top + "0 == " + first.id + " == 30",
        top + "1 == " + self + " == 30", top + "2 == " + last.id + " == 10"}},
      {"TopTwo",
       [] { BackendManager::GetLeaderboard(2); },
       {top + "GetLeaderboardRequest Success", top + "0 == " + first.id + " == 30",
        top + "1 == " + self + " == 30"}},
      {"AroundThePlayer",
       [] { BackendManager::GetLeaderboardAroundPlayer(3); },
       {around + "GetLeaderboardAroundPlayerRequest Success", around + "0 == " + first.id + " == 30",
        around + "1 == " + self + " == 30", around + "2 == " + last.id + " == 10"}},
      {"Self",
       [] { BackendManager::GetSelfLeaderboard(); },
       {around + "GetLeaderboardAroundPlayerRequest Success", around + "1 == " + self + " == 30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LogLine> lines = Read(c.read);
    EXPECT_THAT(Texts(lines, LogLevel::Info), ElementsAreArray(c.lines));
    EXPECT_THAT(Texts(lines, LogLevel::Error), IsEmpty());
  }
  // These checks depend on the order of the cases: the first GetLeaderboard request is Top's, with
  // 5 rows, and the last request around the player is Self's, with 1.
  EXPECT_EQ(recorder->Of("GetLeaderboard")[0]["startPosition"], 0);
  EXPECT_EQ(recorder->Of("GetLeaderboard")[0]["maxResults"], 5);
  EXPECT_EQ(recorder->Of("GetLeaderboardAroundPlayer").back()["maxResults"], 1);
  EXPECT_FALSE(recorder->Of("GetLeaderboardAroundPlayer").back().contains("playerId")) << "the caller's own";
}

TEST_F(BackendReads, AnEmptyBoardWritesTheSuccessLineAlone) {
  LogIn("reads-empty-board-device");
  // A new account's login is followed by a display name update that logs a line of its own; these
  // frames let it pass before Read starts capturing.
  h.Step(3);
  EXPECT_THAT(Texts(Read([] { BackendManager::GetLeaderboard(100); }), LogLevel::Info),
              ElementsAre("GetLeaderboard == GetLeaderboardRequest Success"));
  EXPECT_THAT(Texts(Read([] { BackendManager::GetSelfLeaderboard(); }), LogLevel::Info),
              ElementsAre("GetLeaderboardAroundPlayer == GetLeaderboardAroundPlayerRequest Success"));
}

TEST_F(BackendReads, ErrorsAreOneLineOpeningWithTheReadsLogName) {
  // No login yet: every read is refused.
  struct Case {
    std::function<void()> read;
    const char* line;
  };
  // The name appears twice because the read's log name is put before the error report, which opens
  // with the operation. The self read shares the operation of the read around the player, and so
  // its prefix too.
  const std::vector<Case> cases = {
      {[] { BackendManager::GetLeaderboard(5); }, "GetLeaderboard == GetLeaderboard: NotLoggedIn: "},
      {[] { BackendManager::GetLeaderboardAroundPlayer(5); },
       "GetLeaderboardAroundPlayer == GetLeaderboardAroundPlayer: NotLoggedIn: "},
      {[] { BackendManager::GetSelfLeaderboard(); },
       "GetLeaderboardAroundPlayer == GetLeaderboardAroundPlayer: NotLoggedIn: "},
  };
  for (const Case& c : cases) {
    std::vector<LogLine> lines = Read(c.read);
    ASSERT_THAT(lines, SizeIs(1));
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_THAT(lines[0].text, StartsWith(c.line));
  }
  // Logged in now, so that the refusal of a count of 0 is about the count and not about the
  // missing session.
  LogIn("reads-bad-count-device");
  h.Step(3);
  std::vector<LogLine> lines = Read([] { BackendManager::GetLeaderboard(0); });
  ASSERT_THAT(lines, SizeIs(1));
  EXPECT_THAT(lines[0].text, StartsWith("GetLeaderboard == GetLeaderboard: InvalidParams: "));
}

TEST_F(BackendReads, TheSampleEntityObjectHasAtkBeforeHpAndLogsTheVersionOrTheMessageAlone) {
  BackendManager* service = LogIn("reads-entity-device");
  const std::string self = service->UserData->DisplayName;
  h.Step(3);
  std::vector<std::string> infos;
  // Two equal writes, to see the version go up by one. The starting version is not assumed.
  for (int i = 0; i < 2; ++i) {
    std::vector<LogLine> lines = Read([&] { BackendManager::SetEntityObject(self, "title_player_account"); });
    ASSERT_THAT(lines, SizeIs(1));
    infos.push_back(lines[0].text);
  }
  EXPECT_THAT(infos[0], StartsWith("SetEntityObject == Success with version "));
  // The version is the text after the last space: "Success with version 7" would give 7.
  const int64_t v1 = std::stoll(infos[0].substr(infos[0].rfind(' ') + 1));
  EXPECT_EQ(infos[1], "SetEntityObject == Success with version " + std::to_string(v1 + 1));
  // The JSON library sorts object keys, so data comes before name and Atk before Hp whatever order
  // they were set in.
  const json objects = recorder->Of("SetEntityObjects")[0]["objects"];
  EXPECT_EQ(objects.dump(), R"([{"data":{"Atk":100,"Hp":1000},"name":"MyPlayerData"}])");
  EXPECT_FALSE(recorder->Of("SetEntityObjects")[0].contains("expectedVersion"));

  // The service's player is still the caller; only the entity written to belongs to someone else.
  Player other = OtherPlayer("reads-entity-other-device");
  std::vector<LogLine> lines =
      Read([&] { BackendManager::SetEntityObject(other.id, "title_player_account"); });
  ASSERT_THAT(lines, SizeIs(1));
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  // Unlike the leaderboard errors, this line has neither a log name nor an operation in front of
  // the message.
  EXPECT_EQ(lines[0].text, "a player may write only its own title player entity");
}

}  // namespace
}  // namespace online_test
