#include "server/schema.h"

#include <string>

#include "server/display_name.h"
#include "server/storage_failure.h"
#include "server/transaction.h"

namespace server {
namespace {

// Times are milliseconds since the Unix epoch. Credentials are kept only as SHA-256 digests.
constexpr const char* kCreateTables = R"sql(
CREATE TABLE counters (
  name TEXT PRIMARY KEY,
  value INTEGER NOT NULL
) WITHOUT ROWID;
INSERT INTO counters (name, value) VALUES ('statistic_reach', 0);

CREATE TABLE players (
  player_id TEXT PRIMARY KEY,
  title_id TEXT NOT NULL,
  display_name TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  data_version INTEGER NOT NULL DEFAULT 0,
  entity_version INTEGER NOT NULL DEFAULT 0,
  name_key TEXT
) WITHOUT ROWID;
-- name_key is the display name's comparison key; set names are unique per title by it. Unset names (the
-- empty name many players share) and names kept from before the key have none.
CREATE UNIQUE INDEX players_name_key ON players (title_id, name_key) WHERE name_key IS NOT NULL;

CREATE TABLE devices (
  title_id TEXT NOT NULL,
  device_hash BLOB NOT NULL,
  player_id TEXT NOT NULL REFERENCES players (player_id),
  PRIMARY KEY (title_id, device_hash)
) WITHOUT ROWID;

CREATE TABLE sessions (
  ticket_hash BLOB PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players (player_id),
  expires_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX sessions_expiry ON sessions (expires_at);

CREATE TABLE user_data (
  player_id TEXT NOT NULL REFERENCES players (player_id),
  data_key TEXT NOT NULL,
  value TEXT NOT NULL,
  permission INTEGER NOT NULL CHECK (permission IN (0, 1)),
  version INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (player_id, data_key)
) WITHOUT ROWID;

-- reached_seq orders equal values by who reached them first; it grows with every raised statistic.
CREATE TABLE statistics (
  player_id TEXT NOT NULL REFERENCES players (player_id),
  name TEXT NOT NULL,
  title_id TEXT NOT NULL,
  value INTEGER NOT NULL,
  reached_seq INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (player_id, name)
) WITHOUT ROWID;
CREATE INDEX statistics_rank ON statistics (title_id, name, value DESC, reached_seq);

CREATE TABLE entity_objects (
  player_id TEXT NOT NULL REFERENCES players (player_id),
  name TEXT NOT NULL,
  data TEXT NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (player_id, name)
) WITHOUT ROWID;
)sql";

// Version 1 compared names by ASCII case alone. Every stored name gets its key; where two stored names now
// share one, the earlier player keeps the key and the later keeps its name without one, so both still work.
void AddNameKeys(Database& db) {
  db.Execute(
      "ALTER TABLE players ADD COLUMN name_key TEXT;"
      "DROP INDEX players_display_name;");
  Statement names = db.Prepare(
      "SELECT player_id, title_id, display_name FROM players WHERE display_name <> '' "
      "ORDER BY created_at, player_id");
  Statement taken = db.Prepare("SELECT 1 FROM players WHERE title_id = ? AND name_key = ?");
  Statement set = db.Prepare("UPDATE players SET name_key = ? WHERE player_id = ?");
  while (names.Step()) {
    std::string key = DisplayName::Key(names.Text(2));
    if (key.empty()) continue;
    taken.Bind(1, names.Text(1)).Bind(2, key);
    const bool clash = taken.Step();
    taken.Reset();
    if (clash) continue;
    set.Bind(1, key).Bind(2, names.Text(0));
    set.Run();
    set.Reset();
  }
  db.Execute(
      "CREATE UNIQUE INDEX players_name_key ON players (title_id, name_key) WHERE name_key IS NOT NULL;");
}

// Reads the first column of the first row; a query without rows gives 0, the same as a stored 0.
std::int64_t QueryInt(Database& db, const char* sql) {
  Statement query = db.Prepare(sql);
  return query.Step() ? query.Int(0) : 0;
}

}  // namespace

Result<void> Schema::Prepare(Database& db) {
  try {
    // The version is read and the tables made under one write lock, so two processes opening a fresh file
    // at once never both create them: the second waits, then finds the layout in place.
    Transaction transaction(db);
    std::int64_t version = QueryInt(db, "PRAGMA user_version");
    if (version == kVersion) return {};
    if (version == 1) {
      AddNameKeys(db);
      db.Execute("PRAGMA user_version = " + std::to_string(kVersion));
      transaction.Commit();
      return {};
    }
    if (version != 0) {
      return Result<void>::Fail(errors::kDatabaseError, "database layout version " + std::to_string(version) +
                                                            " is not the version this server uses (" +
                                                            std::to_string(kVersion) + ")");
    }
    if (QueryInt(db, "SELECT COUNT(*) FROM sqlite_schema") != 0) {
      return Result<void>::Fail(errors::kDatabaseError,
                                "database holds tables of something else; refusing to add ours to it");
    }
    db.Execute(kCreateTables);
    // A pragma takes no bound parameter; the number is our own constant.
    db.Execute("PRAGMA user_version = " + std::to_string(kVersion));
    transaction.Commit();
    return {};
  } catch (const StorageFailure& failure) {
    return Result<void>::Fail(errors::kDatabaseError,
                              std::string("cannot prepare the database: ") + failure.what());
  }
}

}  // namespace server
