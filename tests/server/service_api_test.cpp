#include "server/service_api.h"

#include <gtest/gtest.h>

#include "service_fixture.h"

namespace server {
namespace {

using nlohmann::json;

class ServiceApiTest : public ServiceTest {
 protected:
  void SetUp() override {
    // The base step has to come first, because it opens the service that the next line
    // dereferences.
    ServiceTest::SetUp();
    api_ = std::make_unique<ServiceApi>(*service_);
  }

  /// The "data" of a successful answer; fails the test on an error answer.
  json Data(const char* operation, const json& request) {
    json answer = api_->Handle(operation, request);
    EXPECT_TRUE(answer.contains("data")) << operation << ": " << answer.dump();
    // On an error answer this returns a JSON null in place of the missing key, so the helper
    // itself does not throw after recording the failure.
    return answer.value("data", json());
  }

  // Creation is allowed, so the first use of a device makes the account and a later use in the
  // same test is a returning login.
  json LoginJson(const std::string& device) {
    return Data("LoginWithDevice", {{"titleId", kTitle}, {"deviceId", device}, {"createAccount", true}});
  }

  // As a member of the derived class this is destroyed before the service_ it was built on.
  std::unique_ptr<ServiceApi> api_;
};

TEST_F(ServiceApiTest, LoginAnswersInCamelCaseAndCarriesTheProfileOnlyWhenReturning) {
  json first = LoginJson("device-json");
  EXPECT_EQ(first["newlyCreated"], true);
  EXPECT_TRUE(first["playerId"].is_string());
  EXPECT_TRUE(first["sessionTicket"].is_string());
  EXPECT_EQ(first["playerData"], json::object());
  EXPECT_FALSE(first.contains("profile"));

  std::string ticket = first["sessionTicket"];
  Data("UpdateDisplayName", {{"sessionTicket", ticket}, {"displayName", first["playerId"]}});
  Data("UpdateUserData", {{"sessionTicket", ticket}, {"data", {{"UserData", "{}"}}}});
  clock_.Advance(std::chrono::milliseconds(1500));
  Data("UpdateUserData",
       {{"sessionTicket", ticket}, {"data", {{"最好成绩用的颜色", "[1,2,3]"}}}, {"permission", "public"}});

  json again = LoginJson("device-json");
  EXPECT_EQ(again["newlyCreated"], false);
  EXPECT_EQ(again["profile"], (json{{"playerId", first["playerId"]}, {"displayName", first["playerId"]}}));
  EXPECT_EQ(again["dataVersion"], 2);
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(clock_.Now().time_since_epoch()).count();
  EXPECT_EQ(again["playerData"]["UserData"],
            (json{{"value", "{}"}, {"permission", "private"}, {"lastUpdated", now - 1500}, {"version", 1}}));
  EXPECT_EQ(again["playerData"]["最好成绩用的颜色"]["permission"], "public");
  EXPECT_EQ(again["playerData"]["最好成绩用的颜色"]["lastUpdated"], now);
}

TEST_F(ServiceApiTest, EveryOperationWorksThroughJson) {
  json owner = LoginJson("device-owner");
  json other = LoginJson("device-other");
  std::string ticket = owner["sessionTicket"];
  std::string playerId = owner["playerId"];

  // The answer holds the name as stored: trimmed.
  EXPECT_EQ(Data("UpdateDisplayName", {{"sessionTicket", ticket}, {"displayName", " Owner  "}}),
            (json{{"displayName", "Owner"}}));
  EXPECT_EQ(Data("UpdateUserData",
                 {{"sessionTicket", ticket}, {"data", {{"secret", "1"}}}, {"permission", "private"}}),
            (json{{"dataVersion", 1}}));
  Data("UpdateUserData", {{"sessionTicket", ticket}, {"data", {{"shown", "2"}}}, {"permission", "public"}});
  json seen = Data("GetUserData", {{"sessionTicket", other["sessionTicket"]}, {"playerId", playerId}});
  EXPECT_EQ(seen["playerId"], playerId);
  EXPECT_EQ(seen["playerData"].size(), 1u);
  EXPECT_TRUE(seen["playerData"].contains("shown"));
  json own = Data("GetUserData", {{"sessionTicket", ticket}, {"keys", {"secret"}}});
  EXPECT_EQ(own["playerData"].size(), 1u);
  EXPECT_EQ(own["playerData"]["secret"]["value"], "1");

  EXPECT_EQ(Data("UpdateStatistics",
                 {{"sessionTicket", ticket}, {"statistics", {{{"name", "score"}, {"value", 42}}}}}),
            json::object());
  json top = Data(
      "GetLeaderboard",
      {{"sessionTicket", ticket}, {"statisticName", "score"}, {"startPosition", 0}, {"maxResults", 100}});
  EXPECT_EQ(top,
            (json{{"leaderboard",
                   {{{"position", 0}, {"playerId", playerId}, {"displayName", "Owner"}, {"value", 42}}}}}));
  json around =
      Data("GetLeaderboardAroundPlayer",
           {{"sessionTicket", other["sessionTicket"]}, {"statisticName", "score"}, {"maxResults", 1}});
  EXPECT_EQ(around, (json{{"leaderboard", json::array()}}));
  around = Data("GetLeaderboardAroundPlayer", {{"sessionTicket", other["sessionTicket"]},
                                               {"statisticName", "score"},
                                               {"playerId", playerId},
                                               {"maxResults", 1}});
  EXPECT_EQ(around["leaderboard"].size(), 1u);

  json entity = {{"sessionTicket", ticket},
                 {"entityId", playerId},
                 {"entityType", "title_player_account"},
                 {"objects", {{{"name", "MyPlayerData"}, {"data", {{"Atk", 100}, {"Hp", 1000}}}}}}};
  EXPECT_EQ(Data("SetEntityObjects", entity), (json{{"profileVersion", 1}}));
  entity["expectedVersion"] = 1;
  EXPECT_EQ(Data("SetEntityObjects", entity), (json{{"profileVersion", 2}}));
}

TEST_F(ServiceApiTest, ServiceErrorsCarryTheirNameAndMessage) {
  // The request is well formed and only its ticket is unknown, so the error must come from the
  // service and pass through the JSON layer with its name and message.
  json answer = api_->Handle("GetUserData", {{"sessionTicket", std::string(64, 'a')}});
  ASSERT_TRUE(answer.contains("error"));
  EXPECT_FALSE(answer.contains("data"));
  EXPECT_EQ(answer["error"]["name"], "InvalidSessionTicket");
  EXPECT_TRUE(answer["error"]["message"].is_string());
  EXPECT_FALSE(answer["error"]["message"].get<std::string>().empty());
  // An operation that does not exist has its own error name, apart from the one for bad
  // parameters.
  EXPECT_EQ(api_->Handle("DeletePlayer", json::object())["error"]["name"], "UnknownOperation");
}

TEST_F(ServiceApiTest, MalformedRequestsAreInvalidParams) {
  const std::string ticket = LoginJson("device-x")["sessionTicket"];
  struct Case {
    const char* operation;
    json request;
    const char* field;  // the field the message must name; empty when the request itself is at fault
  };
  const Case cases[] = {
      {"LoginWithDevice", json::array(), ""},
      {"LoginWithDevice", "text", ""},
      {"LoginWithDevice", nullptr, ""},
      {"LoginWithDevice", {{"deviceId", "device-x"}}, "titleId"},
      {"LoginWithDevice", {{"titleId", 7}, {"deviceId", "device-x"}}, "titleId"},
      {"LoginWithDevice", {{"titleId", kTitle}, {"deviceId", nullptr}}, "deviceId"},
      {"LoginWithDevice",
       {{"titleId", kTitle}, {"deviceId", "d"}, {"createAccount", "yes"}},
       "createAccount"},
      {"GetUserData", json::object(), "sessionTicket"},
      {"GetUserData", {{"sessionTicket", 5}}, "sessionTicket"},
      {"GetUserData", {{"sessionTicket", ticket}, {"playerId", 5}}, "playerId"},
      {"GetUserData", {{"sessionTicket", ticket}, {"keys", "UserData"}}, "keys"},
      {"GetUserData", {{"sessionTicket", ticket}, {"keys", {"UserData", 3}}}, "keys"},
      {"UpdateUserData", {{"sessionTicket", ticket}}, "data"},
      {"UpdateUserData", {{"sessionTicket", ticket}, {"data", {"a", "b"}}}, "data"},
      {"UpdateUserData", {{"sessionTicket", ticket}, {"data", {{"UserData", {{"nested", 1}}}}}}, "data"},
      {"UpdateUserData",
       {{"sessionTicket", ticket}, {"data", {{"k", "v"}}}, {"permission", "secret"}},
       "permission"},
      {"UpdateUserData",
       {{"sessionTicket", ticket}, {"data", {{"k", "v"}}}, {"permission", 1}},
       "permission"},
      {"UpdateDisplayName", {{"sessionTicket", ticket}, {"displayName", {"Ann"}}}, "displayName"},
      {"UpdateStatistics", {{"sessionTicket", ticket}, {"statistics", {{"name", "score"}}}}, "statistics"},
      {"UpdateStatistics", {{"sessionTicket", ticket}, {"statistics", {5}}}, "statistics[0]"},
      {"UpdateStatistics",
       {{"sessionTicket", ticket}, {"statistics", {{{"value", 5}}}}},
       "statistics[0].name"},
      {"UpdateStatistics",
       {{"sessionTicket", ticket}, {"statistics", {{{"name", "s"}, {"value", 1.5}}}}},
       "statistics[0].value"},
      {"UpdateStatistics",
       {{"sessionTicket", ticket}, {"statistics", {{{"name", "s"}, {"value", "10"}}}}},
       "statistics[0].value"},
      {"UpdateStatistics",
       {{"sessionTicket", ticket},
        {"statistics", {{{"name", "s"}, {"value", 1}}, {{"name", "s"}, {"value", 2147483648}}}}},
       "statistics[1].value"},
      {"UpdateStatistics",
       {{"sessionTicket", ticket}, {"statistics", {{{"name", "s"}, {"value", -2147483649}}}}},
       "statistics[0].value"},
      {"GetLeaderboard",
       {{"sessionTicket", ticket}, {"statisticName", "s"}, {"startPosition", 0}},
       "maxResults"},
      {"GetLeaderboard",
       {{"sessionTicket", ticket}, {"statisticName", "s"}, {"startPosition", 1e3}, {"maxResults", 5}},
       "startPosition"},
      {"GetLeaderboard",
       {{"sessionTicket", ticket},
        {"statisticName", "s"},
        {"startPosition", 18446744073709551615u},
        {"maxResults", 5}},
       "startPosition"},
      {"GetLeaderboard",
       {{"sessionTicket", ticket}, {"statisticName", true}, {"startPosition", 0}, {"maxResults", 5}},
       "statisticName"},
      {"GetLeaderboardAroundPlayer",
       {{"sessionTicket", ticket}, {"statisticName", "s"}, {"maxResults", false}},
       "maxResults"},
      {"SetEntityObjects", {{"sessionTicket", ticket}, {"entityId", "E"}, {"entityType", "t"}}, "objects"},
      {"SetEntityObjects",
       {{"sessionTicket", ticket},
        {"entityId", "E"},
        {"entityType", "t"},
        {"objects", {{{"name", "o"}, {"data", {1}}}}}},
       "objects[0].data"},
      {"SetEntityObjects",
       {{"sessionTicket", ticket},
        {"entityId", "E"},
        {"entityType", "t"},
        {"objects", {{{"name", "o"}, {"data", json::object()}}}},
        {"expectedVersion", "1"}},
       "expectedVersion"},
  };
  for (const Case& c : cases) {
    json answer = api_->Handle(c.operation, c.request);
    ASSERT_TRUE(answer.contains("error")) << c.operation << " " << c.request.dump();
    EXPECT_EQ(answer["error"]["name"], "InvalidParams") << c.operation << " " << c.request.dump();
    std::string message = answer["error"]["message"];
    if (*c.field != '\0') {
      EXPECT_NE(message.find("'" + std::string(c.field) + "'"), std::string::npos)
          << c.operation << " " << c.request.dump() << ": " << message;
    }
    // A refused request must not echo the ticket it carried.
    EXPECT_EQ(answer.dump().find(ticket), std::string::npos) << c.operation;
  }
}

TEST_F(ServiceApiTest, TextRequestsAreParsedSafely) {
  auto errorName = [&](const std::string& operation, const std::string& text) {
    json answer = json::parse(api_->HandleText(operation, text));
    return answer.contains("error") ? answer["error"]["name"].get<std::string>() : "ok";
  };
  EXPECT_EQ(errorName("LoginWithDevice", R"({"titleId":"CV01","deviceId":"device-t","createAccount":true})"),
            "ok");
  EXPECT_EQ(errorName("LoginWithDevice", ""), "InvalidParams");
  EXPECT_EQ(errorName("LoginWithDevice", R"({"titleId":"CV01",)"), "InvalidParams");
  EXPECT_EQ(errorName("LoginWithDevice", "{\"titleId\":\"CV\xFF\"}"), "InvalidParams");
  EXPECT_EQ(errorName("LoginWithDevice", std::string(ServiceApi::kMaxRequestBytes + 1, ' ')), "DataTooLarge");
  // Deep nesting must be refused, not followed down into a stack overflow.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_EQ(errorName("SetEntityObjects", R"({"sessionTicket":"x","objects":)" + deep + "}"),
            "InvalidParams");
}

}  // namespace
}  // namespace server
