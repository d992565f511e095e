#include "server/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "server/storage_failure.h"

namespace server {
namespace {

bool IsFilePath(const std::string& path) {
  return !path.empty() && path != ":memory:";
}

// The file holds every player's private data: it is made readable by its owner alone before SQLite opens it,
// and SQLite gives its -wal and -shm files the same mode.
void CreatePrivateFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

}  // namespace

bool Database::IsBusy(int code) {
  return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

Result<std::unique_ptr<Database>> Database::Open(const std::string& path,
                                                 std::chrono::milliseconds busyTimeout) {
  if (IsFilePath(path)) CreatePrivateFile(path);
  // Another process may hold the file while it switches to WAL or recovers it; such an open is tried again
  // until the busy timeout has passed.
  const auto deadline = std::chrono::steady_clock::now() + busyTimeout;
  for (int attempt = 0;; ++attempt) {
    int code = SQLITE_OK;
    Result<std::unique_ptr<Database>> opened = OpenOnce(path, busyTimeout, code);
    if (opened || !IsBusy(code) || std::chrono::steady_clock::now() >= deadline) return opened;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(1 + attempt, 20)));
  }
}

Result<std::unique_ptr<Database>> Database::OpenOnce(const std::string& path,
                                                     std::chrono::milliseconds busyTimeout, int& code) {
  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  code = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  if (code != SQLITE_OK) {
    std::string message = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
    sqlite3_close(raw);
    return Result<std::unique_ptr<Database>>::Fail(errors::kDatabaseError,
                                                   "cannot open database '" + path + "': " + message);
  }
  sqlite3_extended_result_codes(raw, 1);
  // The wait for other connections' locks is set before the first statement that may take one.
  sqlite3_busy_timeout(raw, static_cast<int>(std::min<std::int64_t>(busyTimeout.count(), 3'600'000)));
  std::unique_ptr<Database> db(new Database(raw));
  try {
    // Setting the journal mode is the first read of the file, so a file that is no database fails here.
    Statement journal = db->Prepare("PRAGMA journal_mode = WAL");
    std::string mode = journal.Step() ? journal.Text(0) : std::string();
    if (mode != "wal" && mode != "memory") {
      return Result<std::unique_ptr<Database>>::Fail(
          errors::kDatabaseError,
          "database '" + path + "' cannot use write-ahead logging (mode '" + mode + "')");
    }
    db->Execute("PRAGMA synchronous = FULL");
    db->Execute("PRAGMA foreign_keys = ON");
  } catch (const StorageFailure& failure) {
    code = failure.Code();
    return Result<std::unique_ptr<Database>>::Fail(errors::kDatabaseError,
                                                   "cannot use database '" + path + "': " + failure.what());
  }
  code = SQLITE_OK;
  return db;
}

Database::~Database() {
  // The v2 close waits for statements still open on the connection, where the plain one would
  // refuse.
  sqlite3_close_v2(db_);
}

void Database::Execute(const std::string& sql) {
  char* error = nullptr;
  int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
  if (code != SQLITE_OK) {
    std::string message = std::string(sqlite3_errstr(code)) + ": " + (error != nullptr ? error : "");
    sqlite3_free(error);
    throw StorageFailure(sqlite3_extended_errcode(db_), message);
  }
}

bool Database::InTransaction() const {
  return sqlite3_get_autocommit(db_) == 0;
}

std::int64_t Database::Changes() const {
  return sqlite3_changes64(db_);
}

}  // namespace server
