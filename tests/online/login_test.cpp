// The login at wake-up: a new account, a returning player's restored state (and stored values that cannot be
// used), a refused login, a device without an identifier, and the loading screen that follows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "online_fixture.h"

namespace online_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

// Takes the online service from waking to the loading screen and checks the requests it sends, the
// state it restores and the lines it logs. The login goes out during the wake-up, so settings and
// the client's title have to be set before it. A successful login fills UserData and then brings
// up LoadUI; a refused or unsent one leaves UserData null. For a returning player, a test first
// creates the account and stores values through a separate client, clears the recorder, and then
// wakes the service with the same device identifier.
class Login : public OnlineTest {};

TEST_F(Login, AFirstLaunchCreatesTheAccountNamesItAndSavesANewProfileOnce) {
  LogCapture log;
  BackendManager* service = WakeService("login-first-launch-device");
  ASSERT_THAT(recorder->Operations(), ElementsAre("LoginWithDevice")) << "the login goes out as it wakes";
  const json& login = recorder->sent[0].request;
  EXPECT_EQ(login["titleId"], "CVTEST") << "the setting names the title";
  EXPECT_EQ(login["createAccount"], true);
  EXPECT_EQ(service->UserData, nullptr);

  ASSERT_TRUE(h.StepUntil([&] { return RootsNamed("LoadUI") == 1; }, 10));
  ASSERT_NE(service->UserData, nullptr);
  const std::string id = service->UserData->DisplayName;
  EXPECT_THAT(id, ::testing::MatchesRegex("[0-9A-F]{16}")) << "the profile is named by the player identifier";
  EXPECT_THAT(recorder->Operations(), ElementsAre("LoginWithDevice", "UpdateDisplayName", "UpdateUserData"));
  EXPECT_EQ(recorder->Of("UpdateDisplayName")[0]["displayName"], id);
  const json write = recorder->Of("UpdateUserData")[0];
  EXPECT_EQ(write["data"],
            json({{"UserData", R"({"DisplayName":")" + id +
                                   R"(","语言枚举":0,"玩过":false,"最好成绩":0,"初始加成":[]})"}}));
  EXPECT_EQ(write["permission"], "private");
  EXPECT_TRUE(service->已经解锁的颜色.empty());
  EXPECT_EQ(service->最好成绩用的颜色, Color(0, 0, 0, 1));

  h.Step(3);
  EXPECT_EQ(RootsNamed("LoadUI"), 1) << "one loading screen";
  EXPECT_THAT(log.Infos(), ElementsAre("修改用户名成功"));
  EXPECT_THAT(log.Errors(), IsEmpty());
  // The title display name is the identifier too: the leaderboard shows it once a score is in.
  Player self{std::make_unique<BackendClient>(recorder), id};
  self.client->TitleId = "CVTEST";
  bool again = false;
  self.client->LoginWithDeviceId(
      "login-first-launch-device", false,
      [&](const LoginResult& r) {
        again = true;
        EXPECT_EQ(r.ProfileDisplayName, id);
      },
      nullptr);
  ASSERT_TRUE(h.StepUntil([&] { return again; }, 10));
}

TEST_F(Login, AReturningPlayerGetsTheStoredProfileAndColoursAndNothingIsWritten) {
  // Creates the account, so that the service's login with the same device finds it and counts as a
  // return.
  Player before = OtherPlayer("login-returning-device");
  Store(*before.client,
        {{"UserData", R"({"DisplayName":"小明","语言枚举":2,"玩过":true,"最好成绩":41,"初始加成":[1,0,2]})"},
         {"已经解锁的颜色", "[4,0,9]"}},
        DataPermission::Private);
  // A separate write because the permission applies to a whole call: this colour is public, the
  // values above are private. The login has to bring back both kinds.
  Store(*before.client, {{"最好成绩用的颜色", "[300,0,0]"}}, DataPermission::Public);
  // Drops the requests made during the setup, or the check for a single LoginWithDevice below
  // would see them too.
  recorder->sent.clear();

  LogCapture log;
  BackendManager* service = LogIn("login-returning-device");
  ASSERT_NE(service->UserData, nullptr);
  EXPECT_EQ(service->UserData->DisplayName, "小明");
  // The stored number 2 is read as this enumeration value.
  EXPECT_EQ(service->UserData->语言枚举, 语言枚举::English);
  EXPECT_TRUE(service->UserData->玩过);
  EXPECT_EQ(service->UserData->最好成绩, 41);
  EXPECT_THAT(service->UserData->初始加成.value(), ElementsAre(1, 0, 2));
  EXPECT_THAT(service->已经解锁的颜色, ElementsAre(4, 0, 9));
  EXPECT_EQ(service->最好成绩用的颜色, Color(300.f / 255.f, 0, 0, 1));
  // 300 / 255 is about 1.176, so this fails if the channel is clamped to 1 on the way.
  EXPECT_GT(service->最好成绩用的颜色.r, 1.17f);

  ASSERT_TRUE(h.StepUntil([&] { return RootsNamed("LoadUI") == 1; }, 10));
  EXPECT_THAT(recorder->Operations(), ElementsAre("LoginWithDevice"))
      << "neither the profile nor the title display name is touched";
  EXPECT_THAT(log.Errors(), IsEmpty());
}

// Stored values that a returning player's login cannot use as they are.
struct StoredCase {
  const char* name;
  // Stored texts by key. An empty map skips the write, leaving an account with no data at all.
  std::map<std::string, std::string> stored;
  /// The profile's name: "id" stands for the player identifier.
  std::string displayName;
  std::vector<int> unlocked;
  Color bestRun;
  // True just for the cases that store no "UserData". A profile that is stored but unreadable is
  // replaced in memory only.
  bool profileWritten;
  // At 0 the name below is not looked at.
  size_t errorLines;
  const char* errorNames;  // what the error line names
};
void PrintTo(const StoredCase& c, std::ostream* os) {
  *os << c.name;
}

// Login already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class LoginWithStoredValues : public Login, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(LoginWithStoredValues, GiveAProfileAndTheLoadingScreenWithAtMostOneErrorLineEach) {
  const StoredCase& c = GetParam();
  Player before = OtherPlayer(std::string("login-stored-") + c.name);
  if (!c.stored.empty()) Store(*before.client, c.stored, DataPermission::Private);
  recorder->sent.clear();

  LogCapture log;
  BackendManager* service = LogIn(std::string("login-stored-") + c.name);
  // Stops the test on null, since the checks below read through the pointer.
  ASSERT_NE(service->UserData, nullptr) << "the screens read a profile right after the login";
  // The player identifier is known only once the account exists, so the table writes "id" and the
  // real value is put in here.
  EXPECT_EQ(service->UserData->DisplayName, c.displayName == "id" ? before.id : c.displayName);
  EXPECT_EQ(service->已经解锁的颜色, c.unlocked);
  EXPECT_EQ(service->最好成绩用的颜色, c.bestRun);
  ASSERT_TRUE(h.StepUntil([&] { return RootsNamed("LoadUI") == 1; }, 10));

  // Looked up after the loading screen has appeared, by which time the login has been handled and
  // a profile save would have been sent.
  std::vector<json> writes = recorder->Of("UpdateUserData");
  if (c.profileWritten) {
    ASSERT_THAT(writes, SizeIs(1));
    // Compares the saved text with the profile in memory, so the two may not differ in any field.
    EXPECT_EQ(writes[0]["data"]["UserData"], service->UserData->ToJson());
    EXPECT_EQ(writes[0]["permission"], "private");
  } else {
    EXPECT_THAT(writes, IsEmpty());
  }
  // Holds even when a new profile had to be made: the account already existed, and the title
  // display name is left alone.
  EXPECT_THAT(recorder->Of("UpdateDisplayName"), IsEmpty());
  ASSERT_THAT(log.Errors(), SizeIs(c.errorLines));
  if (c.errorLines > 0) {
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr(c.errorNames));
  }
}

// Leaves out the other profile fields. This is accepted without an error line, as the case with an
// index past the table shows.
const std::string kProfile = R"({"DisplayName":"老玩家","语言枚举":1})";
const Color kBlack(0, 0, 0, 1);

INSTANTIATE_TEST_SUITE_P(
    Cases, LoginWithStoredValues,
    ::testing::Values(
        // The first save after the account was made never arrived: the record it would have held is saved
        // now.
        StoredCase{"NoProfile", {{"已经解锁的颜色", "[2]"}}, "id", {2}, kBlack, true, 0, ""},
        StoredCase{"NothingStored", {}, "id", {}, kBlack, true, 0, ""},
        // A damaged profile keeps what can be read and is not written over at login.
        StoredCase{"BrokenProfile",
                   {{"UserData", R"({"DisplayName":"老玩家",)"}},
                   "老玩家",
                   {},
                   kBlack,
                   false,
                   1,
                   "\"UserData\""},
        StoredCase{
            "ProfileOfTheWrongShape", {{"UserData", "[1,2]"}}, "id", {}, kBlack, false, 1, "\"UserData\""},
        StoredCase{"UnlockedListNotAList",
                   {{"UserData", kProfile}, {"已经解锁的颜色", "{4,0}"}},
                   "老玩家",
                   {},
                   kBlack,
                   false,
                   1,
                   "\"已经解锁的颜色\""},
        StoredCase{"RepeatedAndNegativeIndexes",
                   {{"UserData", kProfile}, {"已经解锁的颜色", "[4,-1,4,0,9,0]"}},
                   "老玩家",
                   {4, 0, 9},
                   kBlack,
                   false,
                   1,
                   "\"已经解锁的颜色\""},
        StoredCase{"IndexesPastTheTableAreKept",
                   {{"UserData", kProfile}, {"已经解锁的颜色", "[4,100000]"}},
                   "老玩家",
                   {4, 100000},
                   kBlack,
                   false,
                   0,
                   ""},
        StoredCase{"BrokenBestRunColour",
                   {{"UserData", kProfile}, {"最好成绩用的颜色", "[300,0]"}},
                   "老玩家",
                   {},
                   Color(300.f / 255.f, 0, 0, 1),
                   false,
                   1,
                   "\"最好成绩用的颜色\""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Login, ARefusedLoginIsOneErrorLineAndLoadsNothing) {
  LogCapture log;
  // Spaces are not allowed in a device identifier.
  BackendManager* service = WakeService("refused device id");
  // Far more frames than an inline answer takes, so a retry or a late loading screen would show up
  // in the checks below.
  h.Step(30);
  ASSERT_THAT(log.Errors(), SizeIs(1));
  EXPECT_THAT(log.Errors()[0], StartsWith("LoginWithDevice: InvalidParams: "));
  EXPECT_THAT(log.Infos(), IsEmpty());
  EXPECT_EQ(service->UserData, nullptr);
  EXPECT_EQ(RootsNamed("LoadUI"), 0);
  EXPECT_THAT(recorder->Operations(), ElementsAre("LoginWithDevice")) << "no retry";
}

TEST_F(Login, ADeviceWithoutAnIdentifierSendsNothingLogsNothingAndLoadsNothing) {
  LogCapture log;
  // With this off, the empty device identifier set next leaves the service nothing to log in with.
  // Both are needed for the case.
  Settings::Override("deviceIdFromMachine", "false");
  BackendManager* service = WakeService("");
  h.Step(30);
  EXPECT_THAT(recorder->sent, IsEmpty());
  EXPECT_THAT(log.Lines(), IsEmpty());
  EXPECT_EQ(service->UserData, nullptr);
  EXPECT_EQ(RootsNamed("LoadUI"), 0);
}

TEST_F(Login, TheTitleComesFromTheClientElseTheSettingElseTheBuiltInDefault) {
  // Set before the wake-up and expected to win over the title in the settings, which the
  // first-launch test sees as CVTEST.
  client.TitleId = "ALREADYSET";
  WakeService("login-title-device-1");
  // No step is needed: the request is recorded during the wake-up, and the newest one is last.
  EXPECT_EQ(recorder->sent.back().request["titleId"], "ALREADYSET");

  // Both earlier sources have to be empty, the client's title and the setting, before the built-in
  // default is used.
  client.TitleId.clear();
  Settings::Override("backend.titleId", "");
  WakeService("login-title-device-2");
  EXPECT_EQ(recorder->sent.back().request["titleId"], BackendManager::kDefaultTitleId);
}

struct LoadCase {
  const char* name;
  // Replaces the address under which the loading screen is looked up.
  const char* address;
  // Text that must occur in the single error line: the path when there is no file, the complaint
  // when the content is of another kind.
  const char* error;
};
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

class LoadingScreenMissing : public Login, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadingScreenMissing, IsOneErrorLineAndTheGameStaysAtTheEntry) {
  // Has to come before the login, because a successful login goes on to load this address.
  Settings::Override("addresses.LoadUI", GetParam().address);
  LogCapture log;
  BackendManager* service = LogIn("login-load-" + std::string(GetParam().name));
  h.Step(10);
  // The login itself has succeeded; only the screen after it is absent.
  EXPECT_NE(service->UserData, nullptr);
  EXPECT_EQ(RootsNamed("LoadUI"), 0);
  ASSERT_THAT(log.Errors(), SizeIs(1));
  EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(Addresses, LoadingScreenMissing,
                         ::testing::Values(LoadCase{"NoFile", "prefabs/none.json", "prefabs/none.json"},
                                           LoadCase{"NotAPrefab", "prefabs/table.json", "is not a prefab"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace online_test
