// Whole games through the screens, played with pointer events by the autoplayer under the sanitizers: from
// the language choice through the bonus panel, volleys, item choices, a redraw or take-all through the advert
// panel, one continue and the give-up, back to the start panel. Then the same with a backend that dies after
// the login, and one that stops answering.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "online/backend_client.h"
#include "tests/autoplay/autoplayer.h"

namespace {

using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Seeds whose games end in a defeat in a few tens of volleys; the second also watches adverts for a redraw
// and a take-all.
struct Game {
  uint64_t seed;
  bool watchesChoiceAdverts;
};
constexpr Game kGames[] = {{1, false}, {12, true}, {13, false}};

std::string Describe(const GameRecord& r) {
  std::string errors;
  for (const auto& e : r.errors) errors += "\n  " + e;
  return "seed " + std::to_string(r.seed) + ": " +
         (r.finished  ? "finished"
          : r.runaway ? "runaway"
                      : r.stuck) +
         ", " + std::to_string(r.frames) + " frames, " + std::to_string(r.volleys) + " volleys, " +
         std::to_string(r.rows) + " rows, " + std::to_string(r.itemsTaken) + " items, " +
         std::to_string(r.redraws) + " redraws, " + std::to_string(r.takeAlls) + " take-alls, " +
         std::to_string(r.continues) + " continues; profile " + r.profile + errors;
}

class AutoplayGame : public ::testing::TestWithParam<Game> {};

TEST_P(AutoplayGame, PlaysFromTheLanguageChoiceToDefeatAndBackWithoutAnError) {
  GameRecord r = Autoplayer(GetParam().seed).Play();
  EXPECT_TRUE(r.finished) << Describe(r);
  EXPECT_EQ(r.continues, 1) << Describe(r);
  EXPECT_GT(r.volleys, 10) << Describe(r);
  EXPECT_GT(r.rows, 10) << Describe(r);
  EXPECT_GT(r.itemsTaken, 0) << Describe(r);
  if (GetParam().watchesChoiceAdverts) {
    EXPECT_GT(r.redraws, 0) << Describe(r);
    EXPECT_GT(r.takeAlls, 0) << Describe(r);
  }
  // The give-up stored the game's score as the new best, and the typed name replaced the one shown.
  EXPECT_THAT(r.profile, HasSubstr("\"最好成绩\":" + std::to_string(r.rows) + ","));
  EXPECT_THAT(r.profile, ::testing::ContainsRegex(
                             "\"DisplayName\":\"(Ana|Björn|陈静|Żaneta|Игорь|민준|さくら)[0-9]+\""));
  EXPECT_THAT(r.errors, IsEmpty()) << Describe(r);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayGame, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<Game>& game) {
                           return "Seed" + std::to_string(game.param.seed);
                         });

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
  GameRecord a = Autoplayer(kGames[0].seed).Play();
  GameRecord b = Autoplayer(kGames[0].seed).Play();
  ASSERT_TRUE(a.finished) << Describe(a);
  EXPECT_EQ(a.hash, b.hash) << Describe(a) << "\n" << Describe(b);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.volleys, b.volleys);
  EXPECT_EQ(a.rows, b.rows);
}

// A backend that answers the login and then fails every call, or never answers again. A returning player
// goes straight to the start panel, so this seed plays a game of its own, which also ends in a defeat.
constexpr uint64_t kDeadBackendSeed = 13;

class DyingTransport : public BackendTransport {
 public:
  enum class After { Fails, Silent };
  DyingTransport(std::shared_ptr<BackendTransport> inner, After after)
      : inner_(std::move(inner)), after_(after) {}
  void Send(const std::string& operation, nlohmann::json request,
            std::function<void(nlohmann::json response)> done) override {
    if (operation == "LoginWithDevice") {
      inner_->Send(operation, std::move(request), std::move(done));
      return;
    }
    ++afterLogin;
    if (after_ == After::Fails) {
      done({{"error", {{"name", "ServiceUnavailable"}, {"message", "the backend went away"}}}});
    } else {
      // The request is lost: neither its reply nor its error ever comes.
      pending.push_back(std::move(done));
    }
  }

  int afterLogin = 0;
  std::vector<std::function<void(nlohmann::json)>> pending;

 private:
  std::shared_ptr<BackendTransport> inner_;
  After after_;
};

class DeadBackend : public ::testing::Test {
 protected:
  // A returning player whose profile, colours and name the backend already holds.
  DeadBackend() : service(MakeInProcessTransport(":memory:", false)) {
    Call("LoginWithDevice", {{"titleId", "CHROMAVOLLEY"}, {"deviceId", kDevice}, {"createAccount", true}});
    std::string ticket = last["data"]["sessionTicket"];
    Call("UpdateUserData", {{"sessionTicket", ticket},
                            {"data", {{"UserData", kStoredProfile}, {"已经解锁的颜色", "[2]"}}},
                            {"permission", "private"}});
    Call("UpdateDisplayName", {{"sessionTicket", ticket}, {"displayName", "Before"}});
    stored = StoredData();
  }

  void Call(const std::string& operation, nlohmann::json request) {
    service->Send(operation, std::move(request), [this](nlohmann::json r) { last = std::move(r); });
  }
  // What the backend holds for the player, as a fresh login sees it.
  nlohmann::json StoredData() {
    Call("LoginWithDevice", {{"titleId", "CHROMAVOLLEY"}, {"deviceId", kDevice}, {"createAccount", false}});
    nlohmann::json data = last["data"]["playerData"];
    for (auto& [key, record] : data.items()) record.erase("lastUpdated");
    return {{"data", data}, {"name", last["data"]["profile"]["displayName"]}};
  }

  GameRecord PlayWith(DyingTransport::After after) {
    transport = std::make_shared<DyingTransport>(service, after);
    Autoplayer::Options options;
    options.seed = kDeadBackendSeed;
    options.transport = transport;
    options.deviceId = kDevice;
    return Autoplayer(options).Play();
  }

  static constexpr const char* kDevice = "dead-backend-device";
  static constexpr const char* kStoredProfile =
      R"({"DisplayName":"Before","语言枚举":2,"玩过":true,"最好成绩":7,"初始加成":[1,0,2]})";
  std::shared_ptr<BackendTransport> service;
  std::shared_ptr<DyingTransport> transport;
  nlohmann::json last;
  nlohmann::json stored;
};

TEST_F(DeadBackend, EveryCallFailingAfterTheLoginIsLoggedAsTheScreensSayAndTheGamePlaysOn) {
  GameRecord r = PlayWith(DyingTransport::After::Fails);
  EXPECT_TRUE(r.finished) << Describe(r);
  EXPECT_GT(transport->afterLogin, 3) << "the game kept sending";
  // Player-data writes have no error handler; the reads of the leaderboard, the rename and the high score's
  // submission say what failed, each with the backend's error report.
  EXPECT_THAT(r.errors, Each(HasSubstr("ServiceUnavailable: the backend went away"))) << Describe(r);
  EXPECT_THAT(r.errors, Each(::testing::AnyOf(::testing::StartsWith("GetLeaderboard == "),
                                              ::testing::StartsWith("GetLeaderboardAroundPlayer == "),
                                              ::testing::StartsWith("SubmitHighScore == "),
                                              ::testing::StartsWith("ChangeDisPlayName == "))))
      << Describe(r);
  EXPECT_THAT(r.errors, ::testing::Contains(::testing::StartsWith("SubmitHighScore == UpdateStatistics: ")))
      << "the game's score beat the stored best of 7: " << Describe(r);
  EXPECT_EQ(StoredData(), stored) << "nothing of what the backend holds was written over";
  // The game went on with the stored profile: its language and tips flag, the name the backend holds (the
  // refused rename gave way to it), and the new best in memory.
  EXPECT_THAT(r.profile, HasSubstr("{\"DisplayName\":\"Before\",\"语言枚举\":2,\"玩过\":true,\"最好成绩\":" +
                                   std::to_string(r.rows)));
}

TEST_F(DeadBackend, ABackendThatNeverAnswersAgainLeavesTheGameToPlayOn) {
  GameRecord r = PlayWith(DyingTransport::After::Silent);
  EXPECT_TRUE(r.finished) << Describe(r);
  EXPECT_GT(transport->pending.size(), 3u);
  EXPECT_THAT(r.errors, IsEmpty()) << Describe(r);
  EXPECT_EQ(StoredData(), stored);
  EXPECT_THAT(r.profile, HasSubstr("\"语言枚举\":2,\"玩过\":true,\"最好成绩\":" + std::to_string(r.rows)));
}

}  // namespace
