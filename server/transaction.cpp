#include "server/transaction.h"

#include "server/storage_failure.h"

namespace server {

Transaction::Transaction(Database& db) : db_(db), nested_(db.InTransaction()) {
  db_.Execute(nested_ ? "SAVEPOINT call" : "BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    db_.Execute(nested_ ? "ROLLBACK TO call; RELEASE call" : "ROLLBACK");
  } catch (const StorageFailure&) {
    // SQLite may already have rolled back on its own after the failure that brought us here.
  }
}

void Transaction::Commit() {
  db_.Execute(nested_ ? "RELEASE call" : "COMMIT");
  open_ = false;
}

}  // namespace server
