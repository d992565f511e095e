/*
 * Opens a SQLite connection, sets it up and runs SQL text on it. Open reports failure as a Result,
 * while Execute throws StorageFailure; Open turns such a throw during setup into a failed Result.
 * The connection belongs to the Database object from its construction to its destructor.
 */
#include "server/database.h"

#include <sqlite3.h>

#include "server/storage_failure.h"

namespace server {

Result<std::unique_ptr<Database>> Database::Open(const std::string& path) {
  sqlite3* raw = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  int code = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  if (code != SQLITE_OK) {
    // A failed open may still leave a handle, which holds the fuller message and has to be closed.
    std::string message = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
    sqlite3_close(raw);
    return Result<std::unique_ptr<Database>>::Fail(errors::kDatabaseError,
                                                   "cannot open database '" + path + "': " + message);
  }
  sqlite3_extended_result_codes(raw, 1);
  std::unique_ptr<Database> db(new Database(raw));
  try {
    // Setting the journal mode is the first read of the file, so a file that is no database fails here.
    Statement journal = db->Prepare("PRAGMA journal_mode = WAL");
    std::string mode = journal.Step() ? journal.Text(0) : std::string();
    // SQLite answers with the mode now in effect; an in-memory database can only report "memory".
    if (mode != "wal" && mode != "memory") {
      return Result<std::unique_ptr<Database>>::Fail(
          errors::kDatabaseError,
          "database '" + path + "' cannot use write-ahead logging (mode '" + mode + "')");
    }
    db->Execute("PRAGMA synchronous = FULL");
    db->Execute("PRAGMA foreign_keys = ON");
    sqlite3_busy_timeout(raw, 5000);
  } catch (const StorageFailure& failure) {
    return Result<std::unique_ptr<Database>>::Fail(errors::kDatabaseError,
                                                   "cannot use database '" + path + "': " + failure.what());
  }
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
    // The text is copied before sqlite3_free releases it.
    std::string message = std::string(sqlite3_errstr(code)) + ": " + (error != nullptr ? error : "");
    sqlite3_free(error);
    throw StorageFailure(code, message);
  }
}

std::int64_t Database::Changes() const {
  return sqlite3_changes64(db_);
}

}  // namespace server
