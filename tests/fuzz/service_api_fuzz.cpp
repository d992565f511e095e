// Fuzz target: the backend's request handling, as the in-game client and the HTTP routes call it. An input
// is an operation name, a line break and the request's JSON text, in which $A stands for the session ticket
// of player A, $PA for A's player identifier and $PB for another player B's. B's private value, display
// name and score must come through every request unchanged and unseen: a request never carries B's ticket.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "server/game_service.h"
#include "server/service_api.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr const char* kTitle = "CHROMAVOLLEY";
constexpr const char* kSecret = "B-PRIVATE-VALUE-7f3a";

struct World {
  std::unique_ptr<server::GameService> service;
  std::unique_ptr<server::ServiceApi> api;
  std::string ticketA, playerA, ticketB, playerB;
};

World& TheWorld() {
  static World w;
  return w;
}

void Replace(std::string& text, std::string_view from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// What B holds that no request of A's may change: the private value, the name and the score.
std::string StateOfB() {
  World& w = TheWorld();
  auto data = w.service->GetUserData(w.ticketB, std::nullopt, std::nullopt);
  FUZZ_CHECK(data, "B's own data cannot be read");
  auto secret = data.Value().data.find("secret");
  FUZZ_CHECK(secret != data.Value().data.end(), "B's private value is gone");
  auto board = w.service->GetLeaderboardAroundPlayer(w.ticketB, "score", std::nullopt, 1);
  FUZZ_CHECK(board && board.Value().size() == 1, "B's score is gone");
  return secret->second.value + "|" + board.Value()[0].displayName + "|" +
         std::to_string(board.Value()[0].value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  World& w = TheWorld();
  auto opened = server::GameService::Open(":memory:");
  FUZZ_CHECK(opened, "the service cannot open a database in memory");
  w.service = std::move(opened.Value());
  w.api = std::make_unique<server::ServiceApi>(*w.service);
  auto a = w.service->LoginWithDevice(kTitle, "fuzz-device-a", true);
  auto b = w.service->LoginWithDevice(kTitle, "fuzz-device-b", true);
  FUZZ_CHECK(a && b, "the two players cannot log in");
  w.ticketA = a.Value().sessionTicket;
  w.playerA = a.Value().playerId;
  w.ticketB = b.Value().sessionTicket;
  w.playerB = b.Value().playerId;
  FUZZ_CHECK(w.service->UpdateUserData(w.ticketB, {{"secret", kSecret}}, server::Permission::kPrivate),
             "B's value");
  FUZZ_CHECK(w.service->UpdateUserData(w.ticketB, {{"shown", "[1,2,3]"}}, server::Permission::kPublic),
             "B's key");
  FUZZ_CHECK(w.service->UpdateDisplayName(w.ticketB, "Player B"), "B's name");
  FUZZ_CHECK(w.service->UpdateStatistics(w.ticketB, {{"score", 42}}), "B's score");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = TheWorld();
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t newline = input.find('\n');
  std::string operation = input.substr(0, newline);
  std::string body = newline == std::string::npos ? std::string() : input.substr(newline + 1);
  Replace(body, "$PA", w.playerA);
  Replace(body, "$PB", w.playerB);
  Replace(body, "$A", w.ticketA);

  std::string before = StateOfB();
  std::string answer = w.api->HandleText(operation, body);

  nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
  FUZZ_CHECK(!parsed.is_discarded() && parsed.is_object(), "the answer is not a JSON object");
  FUZZ_CHECK(parsed.size() == 1 && (parsed.contains("data") || parsed.contains("error")),
             "the answer holds neither data nor an error alone");
  if (parsed.contains("error")) {
    const nlohmann::json& error = parsed["error"];
    FUZZ_CHECK(error.is_object() && error.contains("name") && error["name"].is_string(),
               "an error without a name");
    FUZZ_CHECK(error["name"] != "InternalError", "a request made the service fail inside");
  }
  FUZZ_CHECK(answer.find(kSecret) == std::string::npos, "B's private value reached player A");
  FUZZ_CHECK(answer.find(w.ticketB) == std::string::npos, "B's session ticket reached player A");
  FUZZ_CHECK(StateOfB() == before, "a request of A's changed what B holds");
  return 0;
}
