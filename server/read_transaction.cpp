#include "server/read_transaction.h"

#include "server/storage_failure.h"

namespace server {

ReadTransaction::ReadTransaction(Database& db) : db_(db) {
  db_.Execute("BEGIN DEFERRED");
}

ReadTransaction::~ReadTransaction() {
  try {
    db_.Execute("ROLLBACK");
  } catch (const StorageFailure&) {
    // SQLite ends a transaction on its own after some failures; nothing is left to end then.
  }
}

}  // namespace server
