#include "server_load.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "api_client.h"

namespace cv_test {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr const char* kStatistic = "每日最高分数排行榜";

struct ClientRecord {
  std::string device;
  std::string playerId;
  std::map<std::string, std::string> acknowledged;
  std::int32_t bestScore = -1;
  std::vector<double> latenciesMs;
  std::size_t requests = 0;
  std::size_t errors = 0;
  std::size_t writes = 0;
  std::vector<std::string> problems;
};

void Note(ClientRecord& record, const std::string& what, const Answer& answer) {
  ++record.errors;
  if (record.problems.size() < 3) {
    record.problems.push_back(record.device + " " + what + ": " + std::to_string(answer.status) + " " +
                              (answer.status == 0           ? answer.failure
                               : answer.body.is_discarded() ? std::string("<no JSON>")
                                                            : answer.body.dump()));
  }
}

void RunClient(int port, int operations, std::uint32_t seed, ClientRecord& record) {
  ApiClient api(port);
  std::mt19937 random(seed);
  auto Timed = [&](const std::string& operation, const json& request, const std::string& ticket) {
    const auto started = Clock::now();
    Answer answer = api.Call(operation, request, ticket);
    record.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    ++record.requests;
    if (!answer.Ok()) Note(record, operation, answer);
    return answer;
  };
  Answer login =
      Timed("LoginWithDevice",
            {{"titleId", "CHROMAVOLLEY"}, {"deviceId", record.device}, {"createAccount", true}}, "");
  if (!login.Ok()) return;
  const std::string ticket = login.body["data"]["sessionTicket"];
  record.playerId = login.body["data"]["playerId"];
  for (int i = 0; i < operations; ++i) {
    const int kind = static_cast<int>(random() % 10);
    if (kind < 4) {
      const std::string key = "key" + std::to_string(random() % 20);
      const std::string value = record.device + "/" + std::to_string(i);
      const bool isPublic = random() % 2 == 0;
      if (Timed("UpdateUserData", {{"data", {{key, value}}}, {"permission", isPublic ? "public" : "private"}},
                ticket)
              .Ok()) {
        record.acknowledged[key] = value;
        ++record.writes;
      }
    } else if (kind < 6) {
      const std::int32_t score = static_cast<std::int32_t>(random() % 100000);
      if (Timed("UpdateStatistics", {{"statistics", {{{"name", kStatistic}, {"value", score}}}}}, ticket)
              .Ok()) {
        record.bestScore = std::max(record.bestScore, score);
        ++record.writes;
      }
    } else if (kind < 8) {
      Timed("GetUserData", json::object(), ticket);
    } else if (kind < 9) {
      Timed("GetLeaderboard", {{"statisticName", kStatistic}, {"startPosition", 0}, {"maxResults", 100}},
            ticket);
    } else {
      Timed("GetLeaderboardAroundPlayer", {{"statisticName", kStatistic}, {"maxResults", 10}}, ticket);
    }
  }
}

// Reads back what the client was told was stored.
std::size_t Lost(int port, ClientRecord& record) {
  if (record.playerId.empty()) return 0;
  ApiClient api(port);
  std::string ticket = api.Login(record.device);
  Answer data = api.Call("GetUserData", json::object(), ticket);
  Answer rank =
      api.Call("GetLeaderboardAroundPlayer", {{"statisticName", kStatistic}, {"maxResults", 1}}, ticket);
  if (!data.Ok() || !rank.Ok()) return record.acknowledged.size() + (record.bestScore >= 0 ? 1 : 0);
  std::size_t lost = 0;
  const json& stored = data.body["data"]["playerData"];
  for (const auto& [key, value] : record.acknowledged) {
    if (!stored.contains(key) || stored[key].value("value", "") != value) {
      ++lost;
      if (record.problems.size() < 3) record.problems.push_back(record.device + " lost " + key);
    }
  }
  if (record.bestScore >= 0) {
    const json& board = rank.body["data"]["leaderboard"];
    if (board.empty() || board[0].value("playerId", "") != record.playerId ||
        board[0].value("value", -1) != record.bestScore) {
      ++lost;
      if (record.problems.size() < 3) record.problems.push_back(record.device + " lost its best score");
    }
  }
  return lost;
}

}  // namespace

LoadFigures RunServerLoad(int port, int clients, int operations, std::uint32_t seed) {
  std::vector<ClientRecord> records(static_cast<std::size_t>(clients));
  for (int i = 0; i < clients; ++i) {
    records[i].device = "load-" + std::to_string(seed) + "-" + std::to_string(i);
  }
  const auto started = Clock::now();
  {
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
      threads.emplace_back(RunClient, port, operations, seed * 7919u + static_cast<std::uint32_t>(i),
                           std::ref(records[i]));
    }
    for (std::thread& thread : threads) thread.join();
  }
  LoadFigures figures;
  figures.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::vector<double> latencies;
  for (ClientRecord& record : records) {
    figures.requests += record.requests;
    figures.errors += record.errors;
    figures.acknowledgedWrites += record.writes;
    figures.lostWrites += Lost(port, record);
    latencies.insert(latencies.end(), record.latenciesMs.begin(), record.latenciesMs.end());
    for (std::string& problem : record.problems) {
      if (figures.problems.size() < 5) figures.problems.push_back(std::move(problem));
    }
  }
  if (!latencies.empty()) {
    std::sort(latencies.begin(), latencies.end());
    figures.p50Ms = latencies[latencies.size() / 2];
    figures.p99Ms = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
  }
  return figures;
}

}  // namespace cv_test
