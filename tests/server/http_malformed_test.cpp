// 10,000 malformed requests to chroma_volley_server: fuzzed bodies, wrong types, huge and deeply nested JSON,
// invalid UTF-8, missing headers. Each gets a 4xx answer in the service's JSON error form, and the server
// goes on serving.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "api_client.h"
#include "test_server.h"

namespace {

using cv_test::Answer;
using cv_test::ApiClient;
using nlohmann::json;

const char* const kOperations[] = {"LoginWithDevice",
                                   "GetUserData",
                                   "UpdateUserData",
                                   "UpdateDisplayName",
                                   "UpdateStatistics",
                                   "GetLeaderboard",
                                   "GetLeaderboardAroundPlayer",
                                   "SetEntityObjects"};

// A JSON value of a random kind, which no field of the protocol takes whole.
json WrongValue(std::mt19937& random) {
  switch (random() % 6) {
    case 0:
      return nullptr;
    case 1:
      return static_cast<double>(random()) / 3.0;
    case 2:
      return json::array({1, "two", nullptr});
    case 3:
      return json{{"nested", {{"deeper", true}}}};
    case 4:
      return static_cast<std::int64_t>(random()) * 1'000'000'000LL;
    default:
      return false;
  }
}

struct Malformed {
  std::string kind;
  std::string path;
  std::string body;
  const char* contentType = "application/json";
  std::string ticket;
  std::string method = "POST";
};

Malformed Make(std::mt19937& random, const std::string& ticket) {
  Malformed m;
  const std::string operation = kOperations[random() % std::size(kOperations)];
  m.path = "/api/" + operation;
  m.ticket = operation == "LoginWithDevice" ? "" : ticket;
  switch (random() % 12) {
    case 0: {
      m.kind = "random bytes";
      m.body.resize(1 + random() % 300);
      for (char& c : m.body) c = static_cast<char>(random() % 256);
      m.body[0] = '{';
      break;
    }
    case 1: {
      m.kind = "wrong field types";
      json body = {{"titleId", WrongValue(random)},
                   {"deviceId", WrongValue(random)},
                   {"data", WrongValue(random)},
                   {"displayName", WrongValue(random)},
                   {"statistics", WrongValue(random)},
                   {"statisticName", WrongValue(random)},
                   {"maxResults", WrongValue(random)},
                   {"objects", WrongValue(random)},
                   {"keys", 5},
                   {"startPosition", WrongValue(random)},
                   {"entityId", 5},
                   {"playerId", 7}};
      m.body = body.dump();
      break;
    }
    case 2:
      m.kind = "not an object";
      m.body = random() % 2 ? "[1,2,3]" : "\"text\"";
      break;
    case 3:
      // Every operation but the own data read has a required field.
      m.kind = "missing fields";
      if (operation == "GetUserData") m.path = "/api/UpdateStatistics";
      m.body = "{}";
      break;
    case 4:
      m.kind = "invalid UTF-8";
      m.body =
          "{\"titleId\":\"CHROMAVOLLEY\",\"deviceId\":\"\xC0\xAF\xFF\",\"displayName\":\"\xED\xA0\x80\"}";
      break;
    case 5: {
      m.kind = "deeply nested";
      const std::size_t depth = random() % 50 == 0 ? 400'000 : 65 + random() % 2000;
      m.body = "{\"data\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
      break;
    }
    case 6:
      m.kind = "truncated JSON";
      m.body = "{\"titleId\":\"CHROMAVOLLEY\",\"deviceId\":\"abc";
      break;
    case 7:
      m.kind = "missing content type";
      m.body = "{}";
      m.contentType = nullptr;
      break;
    case 8:
      m.kind = "missing or forged ticket";
      m.path = "/api/GetUserData";
      m.body = "{}";
      m.ticket = random() % 2 ? "" : std::string(64, "0123456789abcdef"[random() % 16]);
      break;
    case 9:
      m.kind = "unknown route";
      m.path = random() % 2 ? "/api/DropEverything" : "/api/../../etc/passwd";
      m.body = "{}";
      m.method = random() % 2 ? "POST" : "GET";
      break;
    case 10: {
      m.kind = "bad values";
      json body = {{"titleId", "CHROMAVOLLEY"},
                   {"deviceId", std::string(200, 'x')},
                   {"data", {{"", "v"}}},
                   {"displayName",
                    "\xE2\x80\xAE"
                    "abc"},
                   {"statistics", json::array()},
                   {"statisticName", ""},
                   {"maxResults", 1000},
                   {"startPosition", -1},
                   {"entityId", "someone"},
                   {"entityType", "title_player_account"},
                   {"objects", json::array()},
                   {"keys", {""}}};
      m.body = body.dump();
      break;
    }
    default:
      m.kind = "huge";
      m.body = random() % 20 == 0 ? "{\"data\":\"" + std::string((1 << 20) + 16, 'x') + "\"}"
                                  : "{\"data\":{\"k\":\"" + std::string(20000, 'x') + "\"}}";
      m.path = "/api/UpdateUserData";
      m.ticket = ticket;
      break;
  }
  return m;
}

TEST(HttpMalformed, TenThousandRequestsAllGet4xxAndTheServerGoesOn) {
  cv_test::TestServer server({"--address-logins", "0", "--address-writes", "0", "--player-writes", "0"});
  ASSERT_TRUE(server.Running());
  const std::string ticket = ApiClient(server.Port()).Login("malformed-tester");
  ASSERT_FALSE(ticket.empty());

  constexpr int kThreads = 8;
  constexpr int kPerThread = 1250;
  std::mutex mutex;
  std::map<std::string, int> byKind;
  std::vector<std::string> wrong;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::mt19937 random(1000u + static_cast<std::uint32_t>(t));
      ApiClient api(server.Port());
      for (int i = 0; i < kPerThread; ++i) {
        Malformed m = Make(random, ticket);
        httplib::Headers headers;
        if (!m.ticket.empty()) headers.emplace("Authorization", "Bearer " + m.ticket);
        Answer answer = api.Raw(m.method, m.path, m.body, headers, m.contentType);
        const bool fitting = answer.status >= 400 && answer.status < 500 && answer.body.is_object() &&
                             answer.body.contains("error") && answer.body["error"].contains("name") &&
                             answer.body["error"].contains("message");
        std::lock_guard lock(mutex);
        ++byKind[m.kind];
        if (!fitting && wrong.size() < 10) {
          wrong.push_back(m.kind + " " + m.path + ": " + std::to_string(answer.status) + " " +
                          (answer.body.is_discarded() ? "<no JSON>" : answer.body.dump().substr(0, 200)));
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
  int total = 0;
  for (const auto& [kind, count] : byKind) total += count;
  EXPECT_EQ(total, kThreads * kPerThread);
  EXPECT_EQ(byKind.size(), 12u);

  // Still serving: a new player logs in and writes.
  ApiClient api(server.Port());
  const std::string after = api.Login("after-the-storm");
  ASSERT_FALSE(after.empty());
  EXPECT_TRUE(api.Call("UpdateUserData", {{"data", {{"UserData", "{}"}}}}, after).Ok());
  EXPECT_EQ(server.Stop(), 0) << server.Log().substr(0, 2000);
}

}  // namespace
