// RequestWorker: one thread that runs backend requests in the order they were queued. When it is destroyed it
// still runs what is queued, within a time limit, so a profile or score written just before the game quits
// reaches the service; whatever the limit leaves is logged as not sent.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class RequestWorker {
 public:
  explicit RequestWorker(std::chrono::milliseconds drainLimit) : drainLimit_(drainLimit) {}
  /// Finishes the queue (the job running and those after it, until the limit has passed), then stops.
  ~RequestWorker();
  RequestWorker(const RequestWorker&) = delete;
  RequestWorker& operator=(const RequestWorker&) = delete;

  /// Queues a job; the thread starts with the first one.
  void Push(std::function<void()> job);
  /// Begins the shutdown without waiting: from now on a queued job starts only within the limit.
  void Stop();

 private:
  void Loop();

  std::chrono::milliseconds drainLimit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::chrono::steady_clock::time_point deadline_;
  std::thread thread_;
};

/// How long the game waits at quit for requests still queued: the setting "backend.shutdownSeconds"
/// (3 when unset or not a number).
std::chrono::milliseconds BackendShutdownLimit();
