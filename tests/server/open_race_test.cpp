// Many processes open one database file at the same moment, as several games and a server on one machine do:
// every one of them must get a working service, and each one's first write must land.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "server/game_service.h"

namespace server {
namespace {

namespace fs = std::filesystem;

struct RaceCase {
  const char* name;
  bool fileExists;
  int processes;
};

class OpenRace : public ::testing::TestWithParam<RaceCase> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "cv_race_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "game.db").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  /// Forks the processes, holds them at a gate until all exist, then lets them open the file together; each
  /// logs in once and exits 0 when both worked. Returns how many failed.
  int OpenAllAtOnce(int processes) {
    int gate[2];
    if (::pipe(gate) != 0) return processes;
    std::vector<pid_t> children;
    for (int i = 0; i < processes; ++i) {
      pid_t pid = ::fork();
      if (pid == 0) {
        ::close(gate[1]);
        char byte;
        // Returns at end of file, when the parent closes its end: every child starts in the same instant.
        (void)!::read(gate[0], &byte, 1);
        Result<std::unique_ptr<GameService>> opened = GameService::Open(path_);
        bool ok = opened && opened.Value()->LoginWithDevice("CV01", "race-device-" + std::to_string(i), true);
        ::_exit(ok ? 0 : 1);
      }
      if (pid > 0) children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    int failed = processes - static_cast<int>(children.size());
    for (pid_t child : children) {
      int status = 0;
      if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    return failed;
  }

  std::int64_t Players() {
    sqlite3* db = nullptr;
    std::int64_t count = -1;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* query = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM players", -1, &query, nullptr) == SQLITE_OK &&
          sqlite3_step(query) == SQLITE_ROW) {
        count = sqlite3_column_int64(query, 0);
      }
      sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return count;
  }

  fs::path dir_;
  std::string path_;
};

TEST_P(OpenRace, EveryProcessOpensTheFileAndItsWriteLands) {
  const RaceCase& race = GetParam();
  if (race.fileExists) {
    ASSERT_TRUE(GameService::Open(path_)) << "the file could not be made beforehand";
  }
  EXPECT_EQ(OpenAllAtOnce(race.processes), 0) << "of " << race.processes << " simultaneous opens";
  EXPECT_EQ(Players(), race.processes);
}

INSTANTIATE_TEST_SUITE_P(Processes, OpenRace,
                         ::testing::Values(RaceCase{"FreshFile", false, 80},
                                           RaceCase{"ExistingFile", true, 400}),
                         [](const ::testing::TestParamInfo<RaceCase>& p) { return p.param.name; });

}  // namespace
}  // namespace server
