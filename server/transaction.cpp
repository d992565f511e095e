#include "server/transaction.h"

#include "server/storage_failure.h"

namespace server {

Transaction::Transaction(Database& db) : db_(db) {
  db_.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    db_.Execute("ROLLBACK");
  } catch (const StorageFailure&) {
    // SQLite may already have rolled back on its own after the failure that brought us here.
  }
}

void Transaction::Commit() {
  db_.Execute("COMMIT");
  open_ = false;
}

}  // namespace server
