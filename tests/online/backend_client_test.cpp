// The backend client: callbacks on the frame loop, error reports, replies it cannot read.
#include "online/backend_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/harness.h"

using namespace engine;

namespace {

class BackendClientTest : public ::testing::TestWithParam<bool> {
 protected:
  BackendClientTest() : client(BackendClient::Use(MakeInProcessTransport(":memory:", GetParam()))) {
    client.TitleId = "TESTTITLE";
  }
  // The worker answers in real time; the inline transport in the next frame.
  template <class Pred>
  bool Wait(Pred pred) {
    return h.StepUntil(pred, GetParam() ? 5'000'000 : 3);
  }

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

}  // namespace
