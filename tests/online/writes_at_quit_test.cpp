// Writes the game makes just before it quits: the embedded service's worker finishes them before the
// transport goes, so they are on the database file when the game starts again.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <string>

#include "online/backend_client.h"
#include "server/game_service.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

class BackendFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "cv_quit_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    database_ = (dir_ / "backend.sqlite").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  /// The answer of one request, waited for on this thread (the worker answers on its own).
  static json Call(BackendTransport& transport, const std::string& operation, json request) {
    auto answer = std::make_shared<std::promise<json>>();
    std::future<json> future = answer->get_future();
    transport.Send(operation, std::move(request), [answer](json response) { answer->set_value(response); });
    if (future.wait_for(30s) != std::future_status::ready) return json{{"error", "no answer"}};
    return future.get();
  }
  static json Login(BackendTransport& transport) {
    return Call(transport, "LoginWithDevice",
                {{"titleId", "CVQUIT"}, {"deviceId", "quitting-device"}, {"createAccount", true}});
  }

  fs::path dir_;
  std::string database_;
};

class WritesAtQuit : public BackendFiles, public ::testing::WithParamInterface<int> {
 protected:
  // A player keeps at most 100 keys, so a burst rewrites a few.
  static constexpr int kSlots = 50;
};

TEST_P(WritesAtQuit, ReachTheDatabaseBeforeTheTransportGoes) {
  const int writes = GetParam();
  {
    std::shared_ptr<BackendTransport> transport = MakeInProcessTransport(database_, /*worker=*/true, 30s);
    json login = Login(*transport);
    ASSERT_TRUE(login.contains("data")) << login.dump();
    std::string ticket = login["data"]["sessionTicket"];
    for (int i = 0; i < writes; ++i) {
      transport->Send("UpdateUserData",
                      {{"sessionTicket", ticket},
                       {"data", {{"slot" + std::to_string(i % kSlots), "value" + std::to_string(i)}}}},
                      [](json) {});
    }
    // The game quits with the writes still queued.
  }
  std::shared_ptr<BackendTransport> again = MakeInProcessTransport(database_, /*worker=*/false);
  json login = Login(*again);
  ASSERT_TRUE(login.contains("data")) << login.dump();
  // Every write raised the data version once; each slot holds the last value written to it.
  EXPECT_EQ(login["data"]["dataVersion"], writes);
  const json& data = login["data"]["playerData"];
  for (int i = std::max(0, writes - kSlots); i < writes; ++i) {
    std::string key = "slot" + std::to_string(i % kSlots);
    ASSERT_TRUE(data.contains(key)) << key << " was lost";
    EXPECT_EQ(data[key]["value"], "value" + std::to_string(i));
  }
}

INSTANTIATE_TEST_SUITE_P(Queued, WritesAtQuit, ::testing::Values(1, 200),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return p.param == 1 ? std::string("OneWrite")
                                               : "BurstOf" + std::to_string(p.param);
                         });

// The database holds every player's private data: its folder and files are their owner's alone.
TEST_F(BackendFiles, TheDefaultDatabaseIsReadableByItsOwnerAlone) {
  const char* previous = std::getenv("XDG_DATA_HOME");
  std::string saved = previous ? previous : "";
  ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  mode_t mask = ::umask(022);
  std::string path = DefaultDatabasePath();
  {
    auto opened = server::GameService::Open(path);
    ASSERT_TRUE(opened) << opened.Error().message;
    ASSERT_TRUE(opened.Value()->LoginWithDevice("CVQUIT", "private-device", true));
    auto ModeOf = [](const fs::path& p) {
      struct stat info {};
      return ::stat(p.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
    };
    EXPECT_EQ(fs::path(path).parent_path(), dir_ / "chroma-volley");
    EXPECT_EQ(ModeOf(dir_ / "chroma-volley"), 0700);
    EXPECT_EQ(ModeOf(path), 0600);
    EXPECT_EQ(ModeOf(path + "-wal"), 0600);
    EXPECT_EQ(ModeOf(path + "-shm"), 0600);
  }
  ::umask(mask);
  if (previous) {
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
