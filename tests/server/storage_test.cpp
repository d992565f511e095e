#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "service_fixture.h"

namespace server {
namespace {

namespace fs = std::filesystem;

// Each test gets its own directory, removed afterwards.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "cv_server_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's writable buffer, and
    // afterwards the string holds the real directory name.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "game.db").string();
  }
  // Services are local to the test bodies and so are already destroyed here. Removing the whole
  // directory also takes any side files SQLite made next to the database.
  void TearDown() override { fs::remove_all(dir_); }

  // Gives null after recording a failure, so callers have to check the pointer before they use it.
  std::unique_ptr<GameService> OpenService() {
    Result<std::unique_ptr<GameService>> opened = GameService::Open(path_, clock_);
    EXPECT_TRUE(opened) << opened.Error().message;
    return opened ? std::move(opened).Value() : nullptr;
  }

  /// Runs raw SQL against the file, the way another tool might have left it.
  void Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a file that does not exist yet, which is how the refusal test below
    // makes its databases.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  std::string FileBytes(const fs::path& path) {
    // A file that cannot be opened reads as an empty string, so callers may ask for a write-ahead
    // log that is not there.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // No test here advances the clock, so a ticket issued before a reopen is still within its
  // lifetime afterwards.
  FakeClock clock_;
  fs::path dir_;
  std::string path_;
};

TEST_F(StorageTest, ReopenedDatabaseKeepsEveryAcknowledgedWrite) {
  std::string playerId, ticket;
  {
    std::unique_ptr<GameService> service = OpenService();
    ASSERT_TRUE(service);
    Result<LoginResult> login = service->LoginWithDevice(kTitle, "device-keep", true);
    ASSERT_TRUE(login);
    playerId = login.Value().playerId;
    ticket = login.Value().sessionTicket;
    ASSERT_TRUE(service->UpdateDisplayName(ticket, "Keeper"));
    ASSERT_TRUE(service->UpdateUserData(ticket, {{"UserData", R"({"最好成绩":12})"}}, Permission::kPrivate));
    ASSERT_TRUE(service->UpdateUserData(ticket, {{"最好成绩用的颜色", "[12,7,15]"}}, Permission::kPublic));
    ASSERT_TRUE(service->UpdateStatistics(ticket, {{"score", 12}}));
    ASSERT_TRUE(service->SetEntityObjects(ticket, playerId, GameService::kPlayerEntityType,
                                          {{"MyPlayerData", {{"Atk", 100}, {"Hp", 1000}}}}, std::nullopt));
  }
  std::unique_ptr<GameService> service = OpenService();
  ASSERT_TRUE(service);
  // The session survives the restart, as does the account behind the device.
  Result<UserDataResult> data = service->GetUserData(ticket, std::nullopt, std::nullopt);
  ASSERT_TRUE(data);
  EXPECT_EQ(data.Value().dataVersion, 2);
  EXPECT_EQ(data.Value().data.at("UserData").value, R"({"最好成绩":12})");
  EXPECT_EQ(data.Value().data.at("最好成绩用的颜色").permission, Permission::kPublic);
  Result<LoginResult> again = service->LoginWithDevice(kTitle, "device-keep", false);
  ASSERT_TRUE(again);
  EXPECT_EQ(again.Value().playerId, playerId);
  ASSERT_TRUE(again.Value().profile);
  EXPECT_EQ(again.Value().profile->displayName, "Keeper");
  Result<std::vector<LeaderboardEntry>> board = service->GetLeaderboard(ticket, "score", 0, 10);
  ASSERT_TRUE(board);
  ASSERT_EQ(board.Value().size(), 1u);
  EXPECT_EQ(board.Value()[0].value, 12);
  Result<std::int64_t> entity = service->SetEntityObjects(ticket, playerId, GameService::kPlayerEntityType,
                                                          {{"MyPlayerData", {{"Atk", 1}}}}, 1);
  ASSERT_TRUE(entity);
  EXPECT_EQ(entity.Value(), 2);
  // Tie order is part of what must survive: a later equal score still ranks behind.
  Result<LoginResult> late = service->LoginWithDevice(kTitle, "device-late", true);
  ASSERT_TRUE(late);
  ASSERT_TRUE(service->UpdateStatistics(late.Value().sessionTicket, {{"score", 12}}));
  board = service->GetLeaderboard(ticket, "score", 0, 10);
  ASSERT_TRUE(board);
  ASSERT_EQ(board.Value().size(), 2u);
  EXPECT_EQ(board.Value()[0].playerId, playerId);
}

TEST_F(StorageTest, DatabaseRunsInWriteAheadMode) {
  std::unique_ptr<GameService> service = OpenService();
  ASSERT_TRUE(service);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &query, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)), "wal");
  sqlite3_finalize(query);
  sqlite3_close(db);
}

TEST_F(StorageTest, CredentialsAreNeverStoredInTheClear) {
  const std::string device = "device-credential-7f3a9c";
  std::string ticket;
  {
    std::unique_ptr<GameService> service = OpenService();
    ASSERT_TRUE(service);
    Result<LoginResult> login = service->LoginWithDevice(kTitle, device, true);
    ASSERT_TRUE(login);
    ticket = login.Value().sessionTicket;
    // While the service is open, recent writes may sit in the write-ahead log, so both files are searched.
    std::string bytes = FileBytes(path_) + FileBytes(path_ + "-wal");
    ASSERT_NE(bytes.find(login.Value().playerId), std::string::npos) << "the search must see stored rows";
    EXPECT_EQ(bytes.find(device), std::string::npos);
    EXPECT_EQ(bytes.find(ticket), std::string::npos);
  }
  std::string bytes = FileBytes(path_) + FileBytes(path_ + "-wal");
  EXPECT_EQ(bytes.find(device), std::string::npos);
  EXPECT_EQ(bytes.find(ticket), std::string::npos);
}

TEST_F(StorageTest, FilesThatCannotServeAreRefusedAtOpen) {
  const fs::path garbage = dir_ / "garbage.db";
  // The temporary stream closes at the end of the statement, so all 4096 bytes are written before
  // the file is opened as a database.
  std::ofstream(garbage) << std::string(4096, 'x');
  const fs::path foreign = dir_ / "foreign.db";
  // This is a valid SQLite database, but its only table is not one of the service's.
  Sql(foreign.string(), "CREATE TABLE notes (text TEXT)");
  const fs::path newer = dir_ / "newer.db";
  // user_version is a number SQLite keeps for the application's own use; here it claims a layout
  // far ahead of the one the service knows.
  Sql(newer.string(), "PRAGMA user_version = 99");
  struct Case {
    const char* label;
    std::string path;
  };
  const Case cases[] = {
      {"a text file", garbage.string()},
      {"a directory", dir_.string()},
      {"a file in a missing directory", (dir_ / "missing" / "game.db").string()},
      {"another program's database", foreign.string()},
      {"a newer layout", newer.string()},
  };
  for (const Case& c : cases) {
    Result<std::unique_ptr<GameService>> opened = GameService::Open(c.path, clock_);
    ASSERT_FALSE(opened) << c.label;
    EXPECT_EQ(opened.Error().name, "DatabaseError") << c.label;
    // The message has to name the path, so that whoever starts the service can tell which file was
    // refused.
    EXPECT_NE(opened.Error().message.find(c.path), std::string::npos)
        << c.label << ": " << opened.Error().message;
  }
  // A refused file is left as it was.
  EXPECT_EQ(FileBytes(garbage), std::string(4096, 'x'));
}

TEST_F(StorageTest, StorageFailureIsAnInternalErrorWithOneLogLineAndNoSecrets) {
  std::unique_ptr<GameService> service = OpenService();
  ASSERT_TRUE(service);
  const std::string device = "device-broken-5e1d";
  Result<LoginResult> login = service->LoginWithDevice(kTitle, device, true);
  ASSERT_TRUE(login);
  const std::string ticket = login.Value().sessionTicket;
  // Another program breaks the file under the running service.
  Sql(path_, "DROP TABLE user_data");
  ::testing::internal::CaptureStderr();
  Result<std::int64_t> write = service->UpdateUserData(ticket, {{"UserData", "{}"}}, Permission::kPrivate);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Outcome(write), "InternalError");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("UpdateUserData"), std::string::npos) << log;
  EXPECT_EQ(log.find(ticket), std::string::npos);
  EXPECT_EQ(log.find(device), std::string::npos);
  // Calls that do not need the lost table go on working.
  EXPECT_TRUE(service->UpdateDisplayName(ticket, "Survivor"));
  EXPECT_TRUE(service->UpdateStatistics(ticket, {{"score", 3}}));
}

// A database of the first layout compared names by ASCII case alone; its names keep working after the open
// that brings it to the current layout, and the earlier of two look-alikes keeps the name for itself.
TEST_F(StorageTest, NamesStoredUnderTheFirstLayoutKeepWorking) {
  std::string first, second, hidden;
  {
    std::unique_ptr<GameService> service = OpenService();
    ASSERT_TRUE(service);
    first = service->LoginWithDevice(kTitle, "device-first", true).Value().sessionTicket;
    clock_.Advance(std::chrono::seconds(1));
    second = service->LoginWithDevice(kTitle, "device-second", true).Value().sessionTicket;
    clock_.Advance(std::chrono::seconds(1));
    hidden = service->LoginWithDevice(kTitle, "device-hidden", true).Value().sessionTicket;
  }
  // Back to the first layout, with names that it accepted as different.
  Sql(path_,
      "DROP INDEX players_name_key; ALTER TABLE players DROP COLUMN name_key;"
      "CREATE UNIQUE INDEX players_display_name ON players (title_id, display_name COLLATE NOCASE)"
      "  WHERE display_name <> '';"
      "UPDATE players SET display_name = 'Jäger' WHERE created_at = (SELECT MIN(created_at) FROM players);"
      "UPDATE players SET display_name = 'JÄGER' WHERE created_at = (SELECT MIN(created_at) + 1000 FROM "
      "players);"
      "UPDATE players SET display_name = 'Pla\u200Byer' WHERE display_name = '';"
      "PRAGMA user_version = 1;");
  std::unique_ptr<GameService> service = OpenService();
  ASSERT_TRUE(service);
  auto NameOf = [&](const char* device) {
    Result<LoginResult> login = service->LoginWithDevice(kTitle, device, false);
    return login && login.Value().profile ? login.Value().profile->displayName : std::string("<none>");
  };
  EXPECT_EQ(NameOf("device-first"), "Jäger");
  EXPECT_EQ(NameOf("device-second"), "JÄGER");
  EXPECT_EQ(NameOf("device-hidden"), "Pla\xE2\x80\x8Byer");
  // The earlier player keeps the name: a newcomer cannot take it in any form, and its owner may rewrite it.
  std::string newcomer = service->LoginWithDevice(kTitle, "device-new", true).Value().sessionTicket;
  EXPECT_EQ(Outcome(service->UpdateDisplayName(newcomer, "jäger")), "NameNotAvailable");
  EXPECT_TRUE(service->UpdateDisplayName(first, "JÄGER"));
  EXPECT_EQ(Outcome(service->UpdateDisplayName(second, "Jäger")), "NameNotAvailable");
  EXPECT_TRUE(service->UpdateDisplayName(second, "Jäger Zwei"));
  // A stored name with a character that is refused today still holds the name it looks like.
  EXPECT_EQ(Outcome(service->UpdateDisplayName(newcomer, "Player")), "NameNotAvailable");
  EXPECT_TRUE(service->UpdateDisplayName(hidden, "Hidden One"));
  EXPECT_TRUE(service->UpdateDisplayName(newcomer, "Player"));
}

TEST_F(StorageTest, ConcurrentCallsAllLand) {
  std::unique_ptr<GameService> service = OpenService();
  ASSERT_TRUE(service);
  constexpr int kThreads = 8;
  constexpr int kRounds = 25;
  std::vector<std::thread> threads;
  std::vector<std::string> failures(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      Result<LoginResult> login =
          service->LoginWithDevice(kTitle, "device-thread-" + std::to_string(t), true);
      if (!login) return void(failures[t] = login.Error().message);
      const std::string& ticket = login.Value().sessionTicket;
      for (int round = 1; round <= kRounds; ++round) {
        Result<void> submitted = service->UpdateStatistics(ticket, {{"score", round * 10 + t}});
        Result<std::int64_t> written =
            service->UpdateUserData(ticket, {{"round", std::to_string(round)}}, Permission::kPublic);
        Result<std::vector<LeaderboardEntry>> read = service->GetLeaderboard(ticket, "score", 0, 100);
        if (!submitted || !written || !read) return void(failures[t] = "round " + std::to_string(round));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& failure : failures) EXPECT_EQ(failure, "");
  Result<LoginResult> reader = service->LoginWithDevice(kTitle, "device-thread-0", false);
  ASSERT_TRUE(reader);
  Result<std::vector<LeaderboardEntry>> board =
      service->GetLeaderboard(reader.Value().sessionTicket, "score", 0, 100);
  ASSERT_TRUE(board);
  ASSERT_EQ(board.Value().size(), static_cast<std::size_t>(kThreads));
  for (int i = 0; i < kThreads; ++i) EXPECT_EQ(board.Value()[i].value, kRounds * 10 + (kThreads - 1 - i));
  EXPECT_EQ(reader.Value().dataVersion, kRounds);
}

}  // namespace
}  // namespace server
