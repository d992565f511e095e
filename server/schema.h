// Schema: the tables of the game backend, created on first open and checked on every later one.
#pragma once

#include "server/database.h"
#include "server/result.h"

namespace server {

class Schema {
 public:
  /// The layout version this build writes and reads (SQLite's user_version).
  static constexpr int kVersion = 2;

  /// Creates the tables in an empty database, brings one of an earlier layout up to this one, or checks that
  /// it has this layout; all under one write transaction.
  static Result<void> Prepare(Database& db);
};

}  // namespace server
