// Database: one SQLite connection in WAL mode with full sync, so an acknowledged write survives a crash.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "server/result.h"
#include "server/statement.h"

struct sqlite3;

namespace server {

class Database {
 public:
  /// How long a call waits for another connection's lock (another process's, too) before it fails.
  static constexpr std::chrono::milliseconds kBusyTimeout{10'000};

  /// Opens or creates the file (":memory:" for a private in-memory database) and checks it is a database.
  /// A new file is readable by its owner alone. An open that finds the file locked is tried again until
  /// busyTimeout has passed.
  static Result<std::unique_ptr<Database>> Open(const std::string& path,
                                                std::chrono::milliseconds busyTimeout = kBusyTimeout);
  /// True for an SQLite result code that means another connection holds a lock.
  static bool IsBusy(int code);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  /// Compiles a statement; throws StorageFailure on bad SQL.
  Statement Prepare(std::string_view sql) { return Statement(db_, sql); }
  /// Runs SQL text without parameters (schema and transaction control); throws StorageFailure.
  void Execute(const std::string& sql);
  /// True while a transaction is open on this connection.
  bool InTransaction() const;
  /// Rows changed by the latest INSERT, UPDATE or DELETE.
  std::int64_t Changes() const;

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  static Result<std::unique_ptr<Database>> OpenOnce(const std::string& path,
                                                    std::chrono::milliseconds busyTimeout, int& code);

  sqlite3* db_;
};

}  // namespace server
