// Two game programs on one machine, each with its own data folder and device, playing through one server:
// each sees the other on the leaderboard.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/loop/harness.h"
#include "online/backend_client.h"
#include "online/http_transport.h"
#include "test_server.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct Game {
  std::string device;
  fs::path home;
  fs::path log;
  pid_t pid = -1;
};

// Starts the headless game as the device against the server, logging the leaderboard once it has logged in.
void Launch(Game& game, const std::string& url) {
  fs::create_directories(game.home);
  std::vector<std::string> args{CV_GAME_BINARY, "--headless", "--frames",         "240",
                                "--device-id",  game.device,  "--log-leaderboard"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string home = "XDG_DATA_HOME=" + game.home.string();
  const std::string backend = "CV_SETTING_backend_url=" + url;
  const std::string log = game.log.string();
  game.pid = ::fork();
  if (game.pid == 0) {
    ::putenv(const_cast<char*>(home.c_str()));
    ::putenv(const_cast<char*>(backend.c_str()));
    int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      ::dup2(fd, STDOUT_FILENO);
      ::dup2(fd, STDERR_FILENO);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
}

std::string Finish(Game& game) {
  int status = -1;
  if (game.pid > 0) ::waitpid(game.pid, &status, 0);
  std::ifstream in(game.log);
  std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << game.device << ":\n" << text;
  return text;
}

TEST(TwoGames, ThroughOneServerEachSeesTheOtherOnTheLeaderboard) {
  cv_test::TestServer server;
  ASSERT_TRUE(server.Running());
  const fs::path root = fs::path(server.DatabasePath()).parent_path();
  Game first{"two-games-first", root / "first-home", root / "first.log"};
  Game second{"two-games-second", root / "second-home", root / "second.log"};

  // Both games start at once; each creates its player on the server.
  Launch(first, server.Url());
  Launch(second, server.Url());
  Finish(first);
  Finish(second);

  // Each player's best score, as a finished game submits it.
  engine::Harness h{1};
  std::map<std::string, std::string> ids;
  for (auto [device, score] : {std::pair{first.device, 12}, std::pair{second.device, 7}}) {
    BackendClient player(MakeHttpTransport(server.Url(), /*worker=*/false));
    player.TitleId = "CHROMAVOLLEY";
    bool done = false;
    player.LoginWithDeviceId(
        device, false,
        [&, device = device, score = score](const LoginResult& login) {
          ids[device] = login.PlayerId;
          player.UpdatePlayerStatistics(
              {{"每日最高分数排行榜", score}}, [&](const bool&) { done = true; },
              [](const BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
        },
        [](const BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
    ASSERT_TRUE(h.StepUntil([&] { return done; }, 10)) << device << " is not a player of the server";
  }

  Launch(first, server.Url());
  Launch(second, server.Url());
  const std::string firstLog = Finish(first);
  const std::string secondLog = Finish(second);
  for (const std::string* log : {&firstLog, &secondLog}) {
    EXPECT_THAT(*log, HasSubstr("GetLeaderboard == 0 == " + ids[first.device] + " == 12"));
    EXPECT_THAT(*log, HasSubstr("GetLeaderboard == 1 == " + ids[second.device] + " == 7"));
  }
}

}  // namespace
