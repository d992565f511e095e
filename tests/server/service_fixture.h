// Shared pieces of the game service tests: a clock stepped by hand and a fixture with an in-memory service.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "server/game_service.h"

namespace server {

class FakeClock final : public Clock {
 public:
  TimePoint Now() const override { return now_; }
  void Advance(std::chrono::milliseconds step) { now_ += step; }

 private:
  TimePoint now_{std::chrono::seconds(1'700'000'000)};
};

/// "ok" for a success, else the error's name, so a failed expectation shows what came back.
template <typename T>
std::string Outcome(const Result<T>& result) {
  return result ? "ok" : result.Error().name;
}

inline constexpr const char* kTitle = "CV01";

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Result<std::unique_ptr<GameService>> opened = GameService::Open(":memory:", clock_);
    ASSERT_TRUE(opened) << opened.Error().message;
    service_ = std::move(opened).Value();
  }

  /// Logs in (creating the account when needed); fails the test when the login fails.
  LoginResult Login(const std::string& deviceId, const std::string& titleId = kTitle) {
    Result<LoginResult> login = service_->LoginWithDevice(titleId, deviceId, true);
    EXPECT_TRUE(login) << login.Error().message;
    return login ? login.Value() : LoginResult{};
  }

  FakeClock clock_;
  std::unique_ptr<GameService> service_;
};

}  // namespace server
