// The profile writes: player data with its permission, the display name, the high score with the best run's
// colour, and what another player can read of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "online_fixture.h"

namespace online_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

class ProfileWrites : public OnlineTest {
 protected:
  // Logs in, lets five frames pass and then empties the recorder, so that the tests count their
  // own requests and not those of the login.
  ProfileWrites() {
    service = LogIn("profile-writes-device");
    h.Step(5);
    recorder->sent.clear();
  }
  BackendManager* service = nullptr;
};

// Both calls are checked twice: as the request that left the client, and as the record the backend
// then returns. The value travels as JSON text inside a string, so the list 12, 7, 15 is expected
// as "[12,7,15]" and not as a nested array.
TEST_F(ProfileWrites, PlayerDataGoesOutAsOneKeyWithItsTextAndPermission) {
  service->UserData->语言枚举 = 语言枚举::Русский;
  service->UserData->初始加成 = std::vector<int32_t>{3, 0, 1};
  service->SendUserDataToBackend("UserData", *service->UserData, DataPermission::Private);
  service->SendUserDataToBackend("最好成绩用的颜色", std::vector<int>{12, 7, 15}, DataPermission::Public);
  std::vector<json> writes = recorder->Of("UpdateUserData");
  ASSERT_THAT(writes, SizeIs(2));
  EXPECT_EQ(writes[0]["data"], json({{"UserData", service->UserData->ToJson()}}));
  EXPECT_EQ(writes[0]["permission"], "private");
  EXPECT_EQ(writes[1]["data"], json({{"最好成绩用的颜色", "[12,7,15]"}}));
  EXPECT_EQ(writes[1]["permission"], "public");
  auto stored = StoredData(client);
  EXPECT_EQ(stored["最好成绩用的颜色"].Value, "[12,7,15]");
  EXPECT_EQ(stored["UserData"].Value, service->UserData->ToJson());
}

struct NameCase {
  const char* name;
  std::string displayName;
  /// The service's reason in the error line; empty when the backend accepts the name.
  std::string refusal;
  /// The name the backend stores when it accepts, if not the one sent.
  std::string stored = {};
  std::string Kept() const { return stored.empty() ? displayName : stored; }
};
// GoogleTest finds this by argument lookup and prints the case name instead of the bytes of the
// struct.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.name;
}

class DisplayName : public ProfileWrites, public ::testing::WithParamInterface<NameCase> {};

TEST_P(DisplayName, AnAcceptedNameStaysAndARefusedOneGivesWayToTheNameTheBackendHolds) {
  Player other = OtherPlayer("profile-name-other-device");
  bool named = false;
  other.client->UpdateUserTitleDisplayName(
      "已经有人用", [&](const std::string&) { named = true; }, nullptr);
  ASSERT_TRUE(h.StepUntil([&] { return named; }, 10));
  // A new player's name is the backend identifier, which the login gave the backend too.
  const std::string before = service->UserData->DisplayName;
  const bool accepted = GetParam().refusal.empty();

  LogCapture log;
  std::vector<std::string> putBack;
  service->ChangeDisPlayName(GetParam().displayName,
                             [&](const std::string& held) { putBack.push_back(held); });
  EXPECT_EQ(service->UserData->DisplayName, GetParam().displayName) << "at once, before the answer";
  h.Step(3);
  EXPECT_EQ(service->UserData->DisplayName, accepted ? GetParam().Kept() : before);
  if (accepted) {
    EXPECT_THAT(log.Errors(), IsEmpty());
    EXPECT_THAT(log.Infos(), ElementsAre("修改用户名成功"));
    EXPECT_THAT(putBack, IsEmpty());
  } else {
    EXPECT_THAT(log.Errors(), ElementsAre("ChangeDisPlayName == UpdateDisplayName: " + GetParam().refusal));
    EXPECT_THAT(log.Infos(), IsEmpty());
    EXPECT_THAT(putBack, ElementsAre(before));
  }
  EXPECT_THAT(recorder->Of("UpdateUserData"), IsEmpty()) << "the profile goes with its next save";

  // The title display name, as a fresh login of the same device sees it.
  BackendClient again(recorder);
  again.TitleId = "CVTEST";
  std::string title;
  again.LoginWithDeviceId(
      "profile-writes-device", false, [&](const LoginResult& r) { title = r.ProfileDisplayName; }, nullptr);
  ASSERT_TRUE(h.StepUntil([&] { return !title.empty(); }, 10));
  EXPECT_EQ(title, service->UserData->DisplayName);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DisplayName,
    ::testing::Values(NameCase{"Accepted", "新的名字", ""}, NameCase{"ThreeCharacters", "Ana", ""},
                      NameCase{"TwentyFiveCharacters", "abcdefghijklmnopqrstuvwxy", ""},
                      NameCase{"SurroundingSpacesTrimmed", "  Zoé Martin ", "", "Zoé Martin"},
                      NameCase{"TooShort", "ab",
                               "InvalidParams: a display name must be 3 to 25 characters long"},
                      NameCase{"TooLong", "abcdefghijklmnopqrstuvwxyz",
                               "InvalidParams: a display name must be 3 to 25 characters long"},
                      NameCase{"TakenByAnother", "已经有人用",
                               "NameNotAvailable: another player of this title already uses that name"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ProfileWrites, OnlyTheAnswerToTheLatestRenamePutsANameBack) {
  LogCapture log;
  // Refused, then accepted before the refusal arrives: the accepted name stays.
  service->ChangeDisPlayName("ab");
  service->ChangeDisPlayName("Zoé Martin");
  h.Step(3);
  EXPECT_EQ(service->UserData->DisplayName, "Zoé Martin");
  // Accepted, then refused: the backend holds the accepted one, which comes back.
  service->ChangeDisPlayName("Ana");
  service->ChangeDisPlayName("x");
  h.Step(3);
  EXPECT_EQ(service->UserData->DisplayName, "Ana");
  EXPECT_THAT(log.Errors(), SizeIs(2));
}

TEST_F(ProfileWrites, ARefusedRenameOfAReturningPlayerBringsBackTheNameTheLoginReported) {
  service->ChangeDisPlayName("老玩家");
  h.Step(3);
  // The next run: the login reports the backend's name, whatever the stored profile says.
  Destroy(&service->GetGameObject());
  h.Step(1);
  BackendManager* next = LogIn("profile-writes-device");
  h.Step(3);
  next->UserData->DisplayName = "stored elsewhere";
  next->ChangeDisPlayName("no");
  h.Step(3);
  EXPECT_EQ(next->UserData->DisplayName, "老玩家");
}

// The run colour is read from the turret: 300, 7 and 15.6 go out as [300,7,15], the fraction cut
// off, and the red of 300 / 255 stays above 1. The colour in memory is checked before a frame has
// passed, so it cannot come from an answer.
TEST_F(ProfileWrites, AHighScoreSendsTheStatisticThenThePublicRunColourAndSetsTheColourAtOnce) {
  MakeGameScene(300, 7, 15.6f);
  LogCapture log;
  service->SubmitHighScore(42);
  EXPECT_EQ(service->最好成绩用的颜色, Color(300 / 255.f, 7 / 255.f, 15 / 255.f, 1)) << "before any answer";
  EXPECT_GT(service->最好成绩用的颜色.r, 1.f);
  ASSERT_THAT(recorder->Operations(), ElementsAre("UpdateStatistics", "UpdateUserData"));
  EXPECT_EQ(recorder->sent[0].request["statistics"],
            json::parse(R"([{"name":"每日最高分数排行榜","value":42}])"));
  EXPECT_EQ(recorder->sent[1].request["data"], json({{"最好成绩用的颜色", "[300,7,15]"}}));
  EXPECT_EQ(recorder->sent[1].request["permission"], "public");
  h.Step(2);
  EXPECT_THAT(log.Infos(), ElementsAre("SubmitHighScore == UpdatePlayerStatisticsRequest Success"));
  EXPECT_THAT(log.Errors(), IsEmpty());
}

// The service reaches the backend through the client installed last, so replacing it after the
// login makes the statistic fail while the service keeps its profile. The colour in memory is set
// without waiting for that result.
TEST_F(ProfileWrites, ARefusedStatisticIsLoggedAndTheColourIsSentAnyway) {
  MakeGameScene(12, 7, 15.6f);
  // A new client on the same backend that has not logged in: every call it makes is refused.
  BackendClient& fresh = BackendClient::Use(recorder);
  fresh.TitleId = "CVTEST";
  LogCapture log;
  service->SubmitHighScore(42);
  EXPECT_EQ(service->最好成绩用的颜色, Color(12 / 255.f, 7 / 255.f, 15 / 255.f, 1));
  h.Step(2);
  // Exactly one error line is expected, and it names the statistic.
  ASSERT_THAT(log.Errors(), SizeIs(1));
  EXPECT_THAT(log.Errors()[0], StartsWith("SubmitHighScore == UpdateStatistics: NotLoggedIn: "));
  EXPECT_THAT(log.Infos(), IsEmpty());
}

// No game scene is made here, so there is no turret to read a colour from. The statistic goes out
// regardless, the colour stays opaque black, and the missing turret is logged.
TEST_F(ProfileWrites, WithoutATurretOnlyTheStatisticGoesOut) {
  LogCapture log;
  service->SubmitHighScore(42);
  EXPECT_THAT(recorder->Operations(), ElementsAre("UpdateStatistics"));
  EXPECT_EQ(service->最好成绩用的颜色, Color(0, 0, 0, 1));
  ASSERT_THAT(log.Errors(), SizeIs(1));
  EXPECT_THAT(log.Errors()[0], StartsWith("SubmitHighScore: no turret"));
}

TEST_F(ProfileWrites, AnotherPlayerSeesOnlyTheBestRunColourOfThisPlayersData) {
  MakeGameScene(20, 30, 40);
  service->SendUserDataToBackend("已经解锁的颜色", std::vector<int>{1, 2}, DataPermission::Private);
  service->SubmitHighScore(7);
  h.Step(2);
  const std::string self = service->UserData->DisplayName;  // the identifier, for a new player

  std::map<std::string, UserDataRecord> own = StoredData(client);
  // The test sends two of these records itself; the third, "UserData", is there from the login in
  // the fixture.
  EXPECT_THAT(own, SizeIs(3));
  Player other = OtherPlayer("profile-reader-device");
  // Reading by identifier goes through the other player's client, so the permission of each record
  // decides what comes back: one of the three.
  std::map<std::string, UserDataRecord> seen = StoredData(*other.client, self);
  ASSERT_THAT(seen, SizeIs(1)) << "\"UserData\" and \"已经解锁的颜色\" are private";
  EXPECT_EQ(seen.begin()->first, "最好成绩用的颜色");
  EXPECT_EQ(seen.begin()->second.Value, "[20,30,40]");
}

// The backend is given values that differ from those in memory for both the profile and the
// unlocked list, [3] against 5. After the reload only the profile may have changed.
TEST_F(ProfileWrites, AReloadReplacesTheProfileAndLeavesTheColoursAlone) {
  Store(client, {{"UserData", R"({"DisplayName":"别处改的","语言枚举":6})"}, {"已经解锁的颜色", "[3]"}},
        DataPermission::Private);
  service->已经解锁的颜色 = {5};
  service->最好成绩用的颜色 = Color(1, 0, 0, 1);
  // Holding the old record keeps its address in use, so a different pointer later proves that a
  // new record was put in its place and the old one was not edited.
  std::shared_ptr<UserData> earlier = service->UserData;
  service->GetUserDataFromBackend();
  EXPECT_EQ(service->UserData, earlier) << "the reply comes later";
  h.Step(2);
  ASSERT_NE(service->UserData, earlier);
  EXPECT_EQ(service->UserData->DisplayName, "别处改的");
  EXPECT_EQ(service->UserData->语言枚举, 语言枚举::Français);
  EXPECT_THAT(service->已经解锁的颜色, ElementsAre(5));
  EXPECT_EQ(service->最好成绩用的颜色, Color(1, 0, 0, 1));

  // A stored profile that does not read keeps the one in memory.
  Store(client, {{"UserData", "{broken"}}, DataPermission::Private);
  // The pointer comparison now works the other way: the text "{broken" gives one error line, and
  // the very same record must still be in place.
  earlier = service->UserData;
  LogCapture log;
  service->GetUserDataFromBackend();
  h.Step(2);
  EXPECT_EQ(service->UserData, earlier);
  EXPECT_THAT(log.Errors(), SizeIs(1));
}

}  // namespace
}  // namespace online_test
