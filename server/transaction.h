// Transaction: a write transaction that rolls back unless committed, so a refused call changes nothing.
// Inside a transaction already open (the shared one of a group commit) it is a savepoint of it.
#pragma once

#include "server/database.h"

namespace server {

class Transaction {
 public:
  /// Begins an immediate transaction, taking the write lock at once; throws StorageFailure.
  explicit Transaction(Database& db);
  /// Rolls back when Commit was not reached (an error result or an exception).
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  /// Makes the changes durable (inside a shared transaction: keeps them for its commit); throws
  /// StorageFailure.
  void Commit();

 private:
  Database& db_;
  bool nested_;
  bool open_ = true;
};

}  // namespace server
