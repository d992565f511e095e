// The backend client: callbacks on the frame loop, error reports, replies it cannot read.
#include "online/backend_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/loop/harness.h"

using namespace engine;

namespace {

// Runs the backend client against an in-process service twice over, once with the transport
// answering inline and once from a worker, and checks what reaches the callbacks and the log. Each
// parameterised test starts a request, steps the harness until a callback has set a local flag or
// string, and then asserts on what was captured. The callbacks hold references to those locals, so
// a test waits for its answer before it goes on. A last test, outside the fixture, covers a
// database that cannot be opened.
class BackendClientTest : public ::testing::TestWithParam<bool> {
 protected:
  BackendClientTest() : client(BackendClient::Use(MakeInProcessTransport(":memory:", GetParam()))) {
    client.TitleId = "TESTTITLE";
  }
  // The worker answers in real time; the inline transport in the next frame.
  template <class Pred>
  bool Wait(Pred pred) {
    // The worker's answer depends on real time and not on the number of frames, hence its huge
    // limit; with the inline transport a lost callback fails after 3 steps.
    return h.StepUntil(pred, GetParam() ? 5'000'000 : 3);
  }

  // Declared before the client because members are initialised in this order: the engine has to
  // exist when the client is put in place.
  Harness h{1};
  BackendClient& client;
};

TEST_P(BackendClientTest, CallbacksRunOnTheFrameLoopInALaterFrame) {
  bool done = false;
  uint64_t calledIn = 0;
  uint64_t askedIn = Time::FrameCount();
  client.LoginWithDeviceId(
      "device-one", true,
      [&](const LoginResult& r) {
        done = true;
        calledIn = Time::FrameCount();
        EXPECT_TRUE(r.NewlyCreated);
        EXPECT_FALSE(r.HasPlayerProfile);
        EXPECT_EQ(r.PlayerId.size(), 16u);
      },
      [](const BackendError& e) { FAIL() << e.ErrorReport(); });
  EXPECT_FALSE(done);
  ASSERT_TRUE(Wait([&] { return done; }));
  EXPECT_GT(calledIn, askedIn);
  EXPECT_TRUE(client.IsLoggedIn());
}

TEST_P(BackendClientTest, AReturningAccountCarriesItsProfileAndData) {
  bool first = false;
  client.LoginWithDeviceId(
      "device-two", true, [&](const LoginResult&) { first = true; }, nullptr);
  ASSERT_TRUE(Wait([&] { return first; }));
  bool written = false;
  client.UpdateUserData(
      {{"已经解锁的颜色", "[4,0,9]"}}, DataPermission::Private, [&](const int64_t&) { written = true; },
      nullptr);
  ASSERT_TRUE(Wait([&] { return written; }));

  LoginResult again;
  bool second = false;
  client.LoginWithDeviceId(
      "device-two", true,
      [&](const LoginResult& r) {
        again = r;
        second = true;
      },
      nullptr);
  ASSERT_TRUE(Wait([&] { return second; }));
  EXPECT_TRUE(again.HasPlayerProfile);
  EXPECT_FALSE(again.NewlyCreated);
  ASSERT_TRUE(again.UserData.count("已经解锁的颜色"));
  EXPECT_EQ(again.UserData["已经解锁的颜色"].Value, "[4,0,9]");
}

TEST_P(BackendClientTest, ErrorsCarryTheOperationNameAndMessage) {
  bool loggedIn = false;
  client.LoginWithDeviceId(
      "device-three", true, [&](const LoginResult&) { loggedIn = true; }, nullptr);
  ASSERT_TRUE(Wait([&] { return loggedIn; }));
  std::string report;
  client.UpdateUserTitleDisplayName("ab", nullptr, [&](const BackendError& e) { report = e.ErrorReport(); });
  ASSERT_TRUE(Wait([&] { return !report.empty(); }));
  EXPECT_THAT(report, ::testing::StartsWith("UpdateDisplayName: InvalidParams: "));
}

TEST_P(BackendClientTest, CallsBeforeLoginFailInALaterFrame) {
  std::string report;
  client.GetLeaderboard("每日最高分数排行榜", 0, 100, nullptr,
                        [&](const BackendError& e) { report = e.ErrorReport(); });
  EXPECT_TRUE(report.empty());
  ASSERT_TRUE(Wait([&] { return !report.empty(); }));
  EXPECT_THAT(report, ::testing::StartsWith("GetLeaderboard: NotLoggedIn"));
}

INSTANTIATE_TEST_SUITE_P(Transports, BackendClientTest, ::testing::Values(false, true), [](const auto& p) {
  return p.param ? std::string("Worker") : std::string("Inline");
});

TEST(BackendClientDeadService, AnUnopenableDatabaseIsOneErrorLineAndEveryCallFails) {
  Harness h{1};
  LogCapture log;
  auto dir = std::filesystem::temp_directory_path() / "cv_backend_dir_not_a_db";
  std::filesystem::create_directories(dir);
  BackendClient& client = BackendClient::Use(MakeInProcessTransport(dir.string(), false));
  EXPECT_EQ(log.Errors().size(), 1u);
  std::string report;
  client.LoginWithDeviceId("x", true, nullptr, [&](const BackendError& e) { report = e.ErrorReport(); });
  h.Step(2);
  EXPECT_THAT(report, ::testing::StartsWith("LoginWithDevice: ServiceUnavailable: "));
}

// Answers every request with the one reply given, the first login with a good reply unless told otherwise.
class CannedTransport final : public BackendTransport {
 public:
  CannedTransport(nlohmann::json reply, bool answerLogin)
      : reply_(std::move(reply)), loggedIn_(!answerLogin) {}
  void Send(const std::string& operation, nlohmann::json, std::function<void(nlohmann::json)> done) override {
    if (operation == "LoginWithDevice" && !loggedIn_) {
      loggedIn_ = true;
      done({{"data", {{"playerId", "5F3A9C1E2B7D4F60"}, {"sessionTicket", std::string(64, 'a')}}}});
      return;
    }
    done(reply_);
  }

 private:
  nlohmann::json reply_;
  bool loggedIn_ = false;
};

enum class Call { Login, UpdateUserData, GetUserData, DisplayName, Leaderboard, SetObjects };

struct ReplyCase {
  const char* name;
  Call call;
  nlohmann::json reply;
  const char* report;  // how the error report begins
};
void PrintTo(const ReplyCase& c, std::ostream* os) {
  *os << c.name;
}

class BadReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(BadReplies, AreTheCallsErrorNamingWhatIsWrong) {
  Harness h{1};
  const ReplyCase& c = GetParam();
  BackendClient& client =
      BackendClient::Use(std::make_shared<CannedTransport>(c.reply, c.call != Call::Login));
  client.TitleId = "TESTTITLE";
  if (c.call != Call::Login) {
    client.LoginWithDeviceId("device-canned", true, nullptr, nullptr);
    h.Step(1);
    ASSERT_TRUE(client.IsLoggedIn());
  }
  bool succeeded = false;
  std::string report;
  auto ok = [&](const auto&) { succeeded = true; };
  auto err = [&](const BackendError& e) { report = e.ErrorReport(); };
  switch (c.call) {
    case Call::Login:
      client.LoginWithDeviceId("device-canned", true, ok, err);
      break;
    case Call::UpdateUserData:
      client.UpdateUserData({{"k", "v"}}, DataPermission::Private, ok, err);
      break;
    case Call::GetUserData:
      client.GetUserData("", std::nullopt, ok, err);
      break;
    case Call::DisplayName:
      client.UpdateUserTitleDisplayName("名字", ok, err);
      break;
    case Call::Leaderboard:
      client.GetLeaderboard("每日最高分数排行榜", 0, 10, ok, err);
      break;
    case Call::SetObjects:
      client.SetObjects("e", "t", {}, std::nullopt, ok, err);
      break;
  }
  h.Step(2);
  EXPECT_FALSE(succeeded);
  EXPECT_THAT(report, ::testing::StartsWith(c.report));
  if (c.call == Call::Login)
    EXPECT_FALSE(client.IsLoggedIn()) << "a reply that cannot be read sets no ticket";
}

using nlohmann::json;
const double kHuge = 1e300;
const double kInfinite = std::numeric_limits<double>::infinity();
json Entry(json position, json value) {
  return {{"position", position}, {"playerId", "P"}, {"displayName", "D"}, {"value", value}};
}

INSTANTIATE_TEST_SUITE_P(
    Replies, BadReplies,
    ::testing::Values(
        ReplyCase{"LoginPlayerIdNotText",
                  Call::Login,
                  {{"data", {{"playerId", 5}, {"sessionTicket", std::string(64, 'a')}}}},
                  "LoginWithDevice: BadResponse: the reply's \"playerId\" is not a string"},
        ReplyCase{"LoginWithoutTicket",
                  Call::Login,
                  {{"data", {{"playerId", "P"}}}},
                  "LoginWithDevice: BadResponse: the reply has no \"sessionTicket\""},
        ReplyCase{"LoginNewlyCreatedNotABool",
                  Call::Login,
                  {{"data", {{"playerId", "P"}, {"sessionTicket", "t"}, {"newlyCreated", "yes"}}}},
                  "LoginWithDevice: BadResponse: the reply's \"newlyCreated\""},
        ReplyCase{"PlayerDataNotAnObject",
                  Call::GetUserData,
                  {{"data", {{"playerData", json::array({1})}}}},
                  "GetUserData: BadResponse: the reply's \"playerData\" is not an object"},
        ReplyCase{"PlayerDataValueNotText",
                  Call::GetUserData,
                  {{"data", {{"playerData", {{"UserData", {{"value", kHuge}}}}}}}},
                  "GetUserData: BadResponse: the reply's \"value\" is not a string"},
        ReplyCase{"DataVersionBeyondItsRange",
                  Call::UpdateUserData,
                  {{"data", {{"dataVersion", kHuge}}}},
                  "UpdateUserData: BadResponse: the reply's \"dataVersion\" is not a whole number"},
        ReplyCase{"DisplayNameMissing",
                  Call::DisplayName,
                  {{"data", json::object()}},
                  "UpdateDisplayName: BadResponse: the reply has no \"displayName\""},
        ReplyCase{"PositionBeyondTheIntRange",
                  Call::Leaderboard,
                  {{"data", {{"leaderboard", {Entry(kHuge, 1)}}}}},
                  "GetLeaderboard: BadResponse: the reply's \"position\" is not a whole number"},
        ReplyCase{"ValueInfinite",
                  Call::Leaderboard,
                  {{"data", {{"leaderboard", {Entry(0, kInfinite)}}}}},
                  "GetLeaderboard: BadResponse: the reply's \"value\" is not a whole number"},
        ReplyCase{"ValueBeyondInt32",
                  Call::Leaderboard,
                  {{"data", {{"leaderboard", {Entry(0, int64_t{1} << 40)}}}}},
                  "GetLeaderboard: BadResponse: the reply's \"value\""},
        ReplyCase{"LeaderboardNotAList",
                  Call::Leaderboard,
                  {{"data", {{"leaderboard", "none"}}}},
                  "GetLeaderboard: BadResponse: the reply's \"leaderboard\" is not an array"},
        ReplyCase{"ProfileVersionAFraction",
                  Call::SetObjects,
                  {{"data", {{"profileVersion", 2.5}}}},
                  "SetEntityObjects: BadResponse: the reply's \"profileVersion\""},
        ReplyCase{"ErrorOfTheWrongKinds",
                  Call::DisplayName,
                  {{"error", {{"name", 5}, {"message", {1}}}}},
                  "UpdateDisplayName: UnknownError: "},
        ReplyCase{"NotAnObject", Call::GetUserData, json(5),
                  "GetUserData: BadResponse: the service gave no answer"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
