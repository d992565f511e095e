#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "service_fixture.h"

namespace server {
namespace {

using ::testing::MatchesRegex;

using LoginTest = ServiceTest;

TEST_F(LoginTest, FirstLoginCreatesAnAccountWithoutProfile) {
  LoginResult login = Login("device-1a2b3c");
  EXPECT_TRUE(login.newlyCreated);
  EXPECT_THAT(login.playerId, MatchesRegex("[0-9A-F]{16}"));
  EXPECT_THAT(login.sessionTicket, MatchesRegex("[0-9a-f]{64}"));
  EXPECT_FALSE(login.profile.has_value());
  EXPECT_TRUE(login.playerData.empty());
}

TEST_F(LoginTest, ReturningLoginFindsTheAccountWithProfileAndData) {
  LoginResult first = Login("device-1a2b3c");
  ASSERT_TRUE(service_->UpdateDisplayName(first.sessionTicket, first.playerId));
  ASSERT_TRUE(service_->UpdateUserData(first.sessionTicket, {{"UserData", "{}"}}, Permission::kPrivate));
  ASSERT_TRUE(
      service_->UpdateUserData(first.sessionTicket, {{"最好成绩用的颜色", "[1,2,3]"}}, Permission::kPublic));

  LoginResult again = Login("device-1a2b3c");
  EXPECT_FALSE(again.newlyCreated);
  EXPECT_EQ(again.playerId, first.playerId);
  EXPECT_NE(again.sessionTicket, first.sessionTicket);
  ASSERT_TRUE(again.profile.has_value());
  EXPECT_EQ(again.profile->playerId, first.playerId);
  EXPECT_EQ(again.profile->displayName, first.playerId);
  EXPECT_EQ(again.dataVersion, 2);
  ASSERT_EQ(again.playerData.size(), 2u);
  EXPECT_EQ(again.playerData.at("UserData").value, "{}");
  EXPECT_EQ(again.playerData.at("UserData").permission, Permission::kPrivate);
  EXPECT_EQ(again.playerData.at("最好成绩用的颜色").permission, Permission::kPublic);
  // Both logins hold a live session: a second device or a restart does not end the first.
  EXPECT_TRUE(service_->GetUserData(first.sessionTicket, std::nullopt, std::nullopt));
}

TEST_F(LoginTest, ProfileOfAnAccountWhoseNameWasNeverSetHasAnEmptyName) {
  Login("device-1a2b3c");
  LoginResult again = Login("device-1a2b3c");
  ASSERT_TRUE(again.profile.has_value());
  EXPECT_EQ(again.profile->displayName, "");
}

TEST_F(LoginTest, UnknownDeviceWithoutAccountCreationIsRefusedAndCreatesNothing) {
  Result<LoginResult> refused = service_->LoginWithDevice(kTitle, "device-new", false);
  EXPECT_EQ(Outcome(refused), "AccountNotFound");
  EXPECT_TRUE(Login("device-new").newlyCreated);
  EXPECT_TRUE(service_->LoginWithDevice(kTitle, "device-new", false));
}

TEST_F(LoginTest, TheSameDeviceInAnotherTitleIsAnotherAccount) {
  LoginResult here = Login("device-1a2b3c", "CV01");
  LoginResult there = Login("device-1a2b3c", "CV02");
  EXPECT_TRUE(there.newlyCreated);
  EXPECT_NE(here.playerId, there.playerId);
}

TEST_F(LoginTest, IdentifiersMustBeShortPrintableAsciiWithoutSpaces) {
  struct Case {
    const char* label;
    std::string id;
    bool accepted;
  };
  const Case cases[] = {
      {"empty", "", false},
      {"one character", "x", true},
      {"128 characters", std::string(128, '~'), true},
      {"129 characters", std::string(129, 'a'), false},
      {"space", "device 1", false},
      {"tab", "device\t1", false},
      {"delete", "device\x7F", false},
      {"non-ASCII", "andr\xC3\xB6id", false},
      {"NUL inside", std::string("ab\0cd", 5), false},
  };
  for (const Case& c : cases) {
    Result<LoginResult> byDevice = service_->LoginWithDevice(kTitle, c.id, true);
    Result<LoginResult> byTitle = service_->LoginWithDevice(c.id, "device-1", true);
    EXPECT_EQ(Outcome(byDevice), c.accepted ? "ok" : "InvalidParams") << "device id: " << c.label;
    EXPECT_EQ(Outcome(byTitle), c.accepted ? "ok" : "InvalidParams") << "title id: " << c.label;
  }
}

TEST_F(LoginTest, TicketExpiresADayAfterLogin) {
  LoginResult login = Login("device-1a2b3c");
  clock_.Advance(GameServiceOptions{}.sessionLifetime - std::chrono::milliseconds(1));
  EXPECT_TRUE(service_->GetUserData(login.sessionTicket, std::nullopt, std::nullopt));
  clock_.Advance(std::chrono::milliseconds(1));
  EXPECT_EQ(Outcome(service_->GetUserData(login.sessionTicket, std::nullopt, std::nullopt)),
            "InvalidSessionTicket");
  // A fresh login after the expiry works and gives a ticket that is valid again.
  LoginResult later = Login("device-1a2b3c");
  EXPECT_TRUE(service_->GetUserData(later.sessionTicket, std::nullopt, std::nullopt));
  EXPECT_EQ(Outcome(service_->GetUserData(login.sessionTicket, std::nullopt, std::nullopt)),
            "InvalidSessionTicket");
}

TEST_F(LoginTest, ForgedTicketsAreRefusedByEveryCall) {
  LoginResult login = Login("device-1a2b3c");
  std::string upperCase = login.sessionTicket;
  for (char& c : upperCase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string flipped = login.sessionTicket;
  flipped[10] = flipped[10] == '0' ? '1' : '0';
  for (const std::string& ticket : {std::string(), std::string("abc"), std::string(64, '0'), upperCase,
                                    flipped, login.sessionTicket + "0"}) {
    EXPECT_EQ(Outcome(service_->GetUserData(ticket, std::nullopt, std::nullopt)), "InvalidSessionTicket");
    EXPECT_EQ(Outcome(service_->UpdateUserData(ticket, {{"k", "v"}}, Permission::kPrivate)),
              "InvalidSessionTicket");
    EXPECT_EQ(Outcome(service_->UpdateDisplayName(ticket, "Somebody")), "InvalidSessionTicket");
    EXPECT_EQ(Outcome(service_->UpdateStatistics(ticket, {{"score", 1}})), "InvalidSessionTicket");
    EXPECT_EQ(Outcome(service_->GetLeaderboard(ticket, "score", 0, 10)), "InvalidSessionTicket");
    EXPECT_EQ(Outcome(service_->GetLeaderboardAroundPlayer(ticket, "score", std::nullopt, 1)),
              "InvalidSessionTicket");
    EXPECT_EQ(Outcome(service_->SetEntityObjects(ticket, login.playerId, "title_player_account",
                                                 {{"MyPlayerData", {{"Atk", 100}}}}, std::nullopt)),
              "InvalidSessionTicket");
  }
}

TEST_F(LoginTest, ErrorMessagesNeverEchoTheCredential) {
  const std::string device = "device-secret-42";
  Result<LoginResult> refused = service_->LoginWithDevice(kTitle, device, false);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.Error().message.find(device), std::string::npos);
  const std::string ticket(64, 'a');
  Result<UserDataResult> denied = service_->GetUserData(ticket, std::nullopt, std::nullopt);
  ASSERT_FALSE(denied);
  EXPECT_EQ(denied.Error().message.find(ticket), std::string::npos);
}

}  // namespace
}  // namespace server
