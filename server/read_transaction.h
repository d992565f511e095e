// ReadTransaction: a read that sees one snapshot of the database from its first statement to its end, while
// the writer goes on committing.
#pragma once

#include "server/database.h"

namespace server {

class ReadTransaction {
 public:
  /// Begins a deferred transaction; throws StorageFailure.
  explicit ReadTransaction(Database& db);
  /// Ends it; a read has nothing to keep, so it always rolls back.
  ~ReadTransaction();
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  Database& db_;
};

}  // namespace server
