// chroma_volley_server as a network service: the real program on a free loopback port, reached over HTTP.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "api_client.h"
#include "server_load.h"
#include "test_server.h"

namespace {

using cv_test::Answer;
using cv_test::ApiClient;
using cv_test::TestServer;
using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return verdict;
}

TEST(HttpService, AnswersEveryOperationAndLogsEachRequestWithoutSecrets) {
  TestServer server;
  ASSERT_TRUE(server.Running());
  ApiClient api(server.Port());
  std::string playerId;
  const std::string ticket = api.Login("http-device-4b7e", &playerId);
  ASSERT_FALSE(ticket.empty()) << server.Log();
  EXPECT_TRUE(api.Call("UpdateUserData", {{"data", {{"UserData", "{}"}}}}, ticket).Ok());
  EXPECT_TRUE(api.Call("UpdateDisplayName", {{"displayName", "Network Player"}}, ticket).Ok());
  EXPECT_TRUE(
      api.Call("UpdateStatistics", {{"statistics", {{{"name", "score"}, {"value", 9}}}}}, ticket).Ok());
  Answer board = api.Call("GetLeaderboard",
                          {{"statisticName", "score"}, {"startPosition", 0}, {"maxResults", 10}}, ticket);
  ASSERT_TRUE(board.Ok());
  EXPECT_EQ(board.body["data"]["leaderboard"][0]["displayName"], "Network Player");
  EXPECT_TRUE(
      api.Call("GetLeaderboardAroundPlayer", {{"statisticName", "score"}, {"maxResults", 1}}, ticket).Ok());
  EXPECT_TRUE(api.Call("GetUserData", json::object(), ticket).Ok());
  EXPECT_TRUE(api.Call("SetEntityObjects",
                       {{"entityId", playerId},
                        {"entityType", "title_player_account"},
                        {"objects", {{{"name", "MyPlayerData"}, {"data", {{"Atk", 100}}}}}}},
                       ticket)
                  .Ok());
  EXPECT_EQ(server.Stop(), 0);
  const std::string log = server.Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n') >= 8, true) << log;
  EXPECT_THAT(log, HasSubstr("access: 127.0.0.1 POST /api/GetLeaderboard 200"));
  EXPECT_THAT(log, Not(HasSubstr(ticket)));
  EXPECT_THAT(log, Not(HasSubstr("http-device-4b7e")));
}

// A second player reads only the first player's public data and writes nothing of theirs; a ticket that is
// forged, expired or not in the header is refused.
TEST(HttpService, PlayersReachOnlyWhatIsTheirsOrPublic) {
  TestServer server({"--session-seconds", "2"});
  ASSERT_TRUE(server.Running());
  ApiClient api(server.Port());
  std::string ownerId, otherId;
  const std::string owner = api.Login("http-owner", &ownerId);
  const std::string other = api.Login("http-other", &otherId);
  ASSERT_FALSE(owner.empty());
  ASSERT_TRUE(api.Call("UpdateUserData", {{"data", {{"secret", "private"}}}}, owner).Ok());
  ASSERT_TRUE(
      api.Call("UpdateUserData", {{"data", {{"colour", "[1,2,3]"}}}, {"permission", "public"}}, owner).Ok());

  Answer read = api.Call("GetUserData", {{"playerId", ownerId}}, other);
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read.body["data"]["playerData"].size(), 1u);
  EXPECT_TRUE(read.body["data"]["playerData"].contains("colour"));
  Answer write = api.Call("SetEntityObjects",
                          {{"entityId", ownerId},
                           {"entityType", "title_player_account"},
                           {"objects", {{{"name", "MyPlayerData"}, {"data", {{"Atk", 1}}}}}}},
                          other);
  EXPECT_EQ(write.status, 403);
  EXPECT_EQ(write.ErrorName(), "NotAuthorized");
  // The ticket counts only in the header; one in the body is not read.
  Answer inBody =
      api.Call("UpdateUserData", {{"sessionTicket", owner}, {"data", {{"secret", "overwritten"}}}});
  EXPECT_EQ(inBody.status, 401);
  Answer forged = api.Call("GetUserData", json::object(), std::string(64, 'a'));
  EXPECT_EQ(forged.status, 401);
  EXPECT_EQ(forged.ErrorName(), "InvalidSessionTicket");
  Answer own = api.Call("GetUserData", json::object(), owner);
  ASSERT_TRUE(own.Ok());
  EXPECT_EQ(own.body["data"]["playerData"]["secret"]["value"], "private");

  // The ticket lives two seconds; poll until it has expired.
  Answer expired;
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       std::chrono::steady_clock::now() < until;) {
    expired = api.Call("GetUserData", json::object(), owner);
    if (expired.status != 200) break;
  }
  EXPECT_EQ(expired.status, 401);
  EXPECT_EQ(expired.ErrorName(), "InvalidSessionTicket");
}

struct LimitCase {
  const char* name;
  std::vector<std::string> arguments;
  int allowed;
  bool writes;
  bool sameDevice;
};

class HttpRateLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(HttpRateLimit, PastTheLimitTheAnswerIs429AndNothingChanges) {
  const LimitCase& limit = GetParam();
  TestServer server(limit.arguments);
  ASSERT_TRUE(server.Running());
  ApiClient api(server.Port());
  const std::string ticket = limit.writes ? api.Login("limited-device") : "";
  for (int i = 0; i <= limit.allowed; ++i) {
    Answer answer = limit.writes
                        ? api.Call("UpdateUserData", {{"data", {{"count", std::to_string(i)}}}}, ticket)
                        : api.Call("LoginWithDevice",
                                   {{"titleId", "CHROMAVOLLEY"},
                                    {"deviceId", limit.sameDevice ? "same" : "device-" + std::to_string(i)},
                                    {"createAccount", true}});
    if (i < limit.allowed) {
      EXPECT_TRUE(answer.Ok()) << i << ": " << answer.body.dump();
    } else {
      EXPECT_EQ(answer.status, 429);
      EXPECT_EQ(answer.ErrorName(), "TooManyRequests");
    }
  }
  if (limit.writes) {
    Answer data = api.Call("GetUserData", json::object(), ticket);
    ASSERT_TRUE(data.Ok());
    EXPECT_EQ(data.body["data"]["playerData"]["count"]["value"], std::to_string(limit.allowed - 1));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, HttpRateLimit,
    ::testing::Values(LimitCase{"LoginsOfOnePlayer", {"--player-logins", "3"}, 3, false, true},
                      LimitCase{"LoginsFromOneAddress", {"--address-logins", "4"}, 4, false, false},
                      LimitCase{"WritesOfOnePlayer", {"--player-writes", "5"}, 5, true, true},
                      LimitCase{"WritesFromOneAddress", {"--address-writes", "2"}, 2, true, true}),
    [](const ::testing::TestParamInfo<LimitCase>& p) { return p.param.name; });

// 200 clients at once, each logging in and making 50 mixed calls: no errors, and every acknowledged write
// reads back. Throughput and latency of the same load are in bench/README.md.
TEST(HttpService, TwoHundredClientsAtOnceLoseNothing) {
  TestServer server({"--address-logins", "0", "--address-writes", "0"});
  ASSERT_TRUE(server.Running());
  cv_test::LoadFigures figures = cv_test::RunServerLoad(server.Port(), 200, 50, 20261231);
  EXPECT_EQ(figures.requests, 200u * 51u);
  EXPECT_EQ(figures.errors, 0u) << ::testing::PrintToString(figures.problems);
  EXPECT_EQ(figures.lostWrites, 0u) << ::testing::PrintToString(figures.problems);
  EXPECT_GT(figures.acknowledgedWrites, 200u * 20u);
  EXPECT_EQ(server.Stop(), 0);
}

// SIGTERM lets the requests in flight finish: every acknowledged write is there after a restart.
TEST(HttpService, StopOnSigtermKeepsEveryAcknowledgedWrite) {
  TestServer server;
  ASSERT_TRUE(server.Running());
  constexpr int kWriters = 8;
  std::vector<std::map<std::string, std::string>> acknowledged(kWriters);
  std::atomic<int> acks{0};
  std::atomic<int> finished{0};
  std::vector<std::thread> writers;
  for (int t = 0; t < kWriters; ++t) {
    writers.emplace_back([&, t] {
      ApiClient api(server.Port());
      const std::string ticket = api.Login("sigterm-" + std::to_string(t));
      for (int n = 0; n < 90 && !ticket.empty(); ++n) {
        const std::string key = "k" + std::to_string(n);
        if (!api.Call("UpdateUserData", {{"data", {{key, "v" + std::to_string(n)}}}}, ticket).Ok()) break;
        acknowledged[t][key] = "v" + std::to_string(n);
        ++acks;
      }
      ++finished;
    });
  }
  // Stop once the writes are under way; the writers see their connection end.
  while (acks.load() < 40 && finished.load() < kWriters) std::this_thread::yield();
  const int status = server.Stop();
  for (std::thread& writer : writers) writer.join();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << server.Log();
  EXPECT_THAT(server.Log(), HasSubstr("terminated, finishing the requests in flight"));
  server.Start();
  ASSERT_TRUE(server.Running());
  ApiClient api(server.Port());
  for (int t = 0; t < kWriters; ++t) {
    if (acknowledged[t].empty()) continue;
    Answer login = api.Call("LoginWithDevice", {{"titleId", "CHROMAVOLLEY"},
                                                {"deviceId", "sigterm-" + std::to_string(t)},
                                                {"createAccount", false}});
    ASSERT_TRUE(login.Ok());
    for (const auto& [key, value] : acknowledged[t]) {
      EXPECT_EQ(login.body["data"]["playerData"][key].value("value", "<lost>"), value) << t << " " << key;
    }
  }
}

// Killed at random points while players write, 20 times: the file stays sound and keeps every write it
// acknowledged.
TEST(HttpService, KilledTwentyTimesDuringWritesLosesNothingAcknowledged) {
  TestServer server;
  ASSERT_TRUE(server.Running());
  std::mt19937 random(20261231);
  constexpr int kWriters = 4;
  std::map<std::string, std::map<std::string, std::string>> acknowledged;
  std::mutex mutex;
  for (int round = 0; round < 20; ++round) {
    if (round > 0) server.Start();
    ASSERT_TRUE(server.Running()) << "round " << round;
    const int killAfter = 1 + static_cast<int>(random() % 60);
    std::condition_variable progress;
    int acks = 0;
    int finished = 0;
    std::vector<std::thread> writers;
    for (int t = 0; t < kWriters; ++t) {
      writers.emplace_back([&, t] {
        const std::string device = "kill-" + std::to_string(round) + "-" + std::to_string(t);
        ApiClient api(server.Port(), 10);
        const std::string ticket = api.Login(device);
        for (int n = 0; n < 90 && !ticket.empty(); ++n) {
          const std::string key = "k" + std::to_string(n);
          const std::string value = device + "-" + std::to_string(n);
          if (!api.Call("UpdateUserData", {{"data", {{key, value}}}}, ticket).Ok()) break;
          std::lock_guard lock(mutex);
          acknowledged[device][key] = value;
          ++acks;
          progress.notify_all();
        }
        std::lock_guard lock(mutex);
        ++finished;
        progress.notify_all();
      });
    }
    {
      std::unique_lock lock(mutex);
      progress.wait(lock, [&] { return acks >= killAfter || finished == kWriters; });
    }
    server.Kill();
    for (std::thread& writer : writers) writer.join();
    ASSERT_EQ(IntegrityCheck(server.DatabasePath()), "ok") << "after kill " << round + 1;
  }
  server.Start();
  ASSERT_TRUE(server.Running());
  ApiClient api(server.Port());
  std::size_t checked = 0;
  for (const auto& [device, values] : acknowledged) {
    Answer login = api.Call("LoginWithDevice",
                            {{"titleId", "CHROMAVOLLEY"}, {"deviceId", device}, {"createAccount", false}});
    ASSERT_TRUE(login.Ok()) << device;
    for (const auto& [key, value] : values) {
      EXPECT_EQ(login.body["data"]["playerData"][key].value("value", "<lost>"), value)
          << device << " " << key;
      ++checked;
    }
  }
  EXPECT_GE(checked, 20u);
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_EQ(IntegrityCheck(server.DatabasePath()), "ok");
}

}  // namespace

namespace {

// With a certificate and key the server speaks TLS only.
TEST(HttpService, ServesTlsWithACertificateAndKey) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "cv_tls_test";
  std::filesystem::create_directories(dir);
  const std::string cert = (dir / "cert.pem").string();
  const std::string key = (dir / "key.pem").string();
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" +
                           key + "' -out '" + cert + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a test certificate";
  TestServer server({"--cert", cert, "--key", key});
  ASSERT_TRUE(server.Running()) << server.Log();

  httplib::SSLClient tls("127.0.0.1", server.Port());
  tls.enable_server_certificate_verification(false);
  httplib::Result login = tls.Post(
      "/api/LoginWithDevice", R"({"titleId":"CHROMAVOLLEY","deviceId":"tls-device","createAccount":true})",
      "application/json");
  ASSERT_TRUE(login) << httplib::to_string(login.error());
  EXPECT_EQ(login->status, 200);
  EXPECT_THAT(login->body, HasSubstr("sessionTicket"));
  Answer plain =
      ApiClient(server.Port(), 5)
          .Call("LoginWithDevice",
                {{"titleId", "CHROMAVOLLEY"}, {"deviceId", "plain-device"}, {"createAccount", true}});
  EXPECT_EQ(plain.status, 0) << "a plain request was answered";
  EXPECT_EQ(server.Stop(), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
