#include "server/group_commit.h"

#include <cstdio>

#include "server/storage_failure.h"

namespace server {

bool GroupCommit::Run(const std::function<void()>& write) {
  Job job{&write};
  std::unique_lock lock(mutex_);
  queue_.push_back(&job);
  while (!job.done) {
    if (committing_) {
      finished_.wait(lock);
      continue;
    }
    committing_ = true;
    std::vector<Job*> batch;
    batch.swap(queue_);
    lock.unlock();
    const bool committed = RunBatch(batch);
    lock.lock();
    for (Job* done : batch) {
      done->done = true;
      done->committed = committed;
    }
    committing_ = false;
    finished_.notify_all();
  }
  return job.committed;
}

bool GroupCommit::RunBatch(const std::vector<Job*>& batch) {
  try {
    db_.Execute("BEGIN IMMEDIATE");
  } catch (const StorageFailure& failure) {
    std::fprintf(stderr, "game service: a write transaction could not begin: %s\n", failure.what());
    return false;
  }
  // Each write catches its own failures and undoes its own savepoint.
  for (Job* job : batch) (*job->write)();
  try {
    db_.Execute("COMMIT");
    return true;
  } catch (const StorageFailure& failure) {
    std::fprintf(stderr, "game service: a write transaction could not commit: %s\n", failure.what());
    try {
      db_.Execute("ROLLBACK");
    } catch (const StorageFailure&) {
      // Already rolled back by SQLite.
    }
    return false;
  }
}

}  // namespace server
