// GroupCommit: writes of many threads share one transaction and so one sync to disk. A thread that finds no
// commit under way runs every write queued so far, each in its own savepoint, and commits them together; the
// others wait for that commit. No write returns before the transaction holding it is durable.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "server/database.h"

namespace server {

class GroupCommit {
 public:
  /// The connection must outlive this object and be used by it alone.
  explicit GroupCommit(Database& db) : db_(db) {}

  /// Runs the write inside a shared transaction; true once that transaction is committed, false when the
  /// transaction failed (then none of its writes was kept).
  bool Run(const std::function<void()>& write);

 private:
  struct Job {
    const std::function<void()>* write;
    bool done = false;
    bool committed = false;
  };

  bool RunBatch(const std::vector<Job*>& batch);

  Database& db_;
  std::mutex mutex_;
  std::condition_variable finished_;
  std::vector<Job*> queue_;
  bool committing_ = false;
};

}  // namespace server
