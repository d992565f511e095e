#include "online/request_worker.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/assets/assets.h"
#include "engine/base/log.h"

RequestWorker::~RequestWorker() {
  Stop();
  if (thread_.joinable()) thread_.join();
  if (!jobs_.empty()) {
    engine::Log::Error("backend: " + std::to_string(jobs_.size()) +
                       " requests were still queued at shutdown and were not sent");
  }
}

void RequestWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    deadline_ = std::chrono::steady_clock::now() + drainLimit_;
  }
  wake_.notify_all();
}

void RequestWorker::Push(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  }
  wake_.notify_one();
}

void RequestWorker::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      if (stopping_ && std::chrono::steady_clock::now() >= deadline_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

std::chrono::milliseconds BackendShutdownLimit() {
  std::string text = engine::Settings::String("backend.shutdownSeconds", "");
  char* end = nullptr;
  double seconds = std::strtod(text.c_str(), &end);
  if (text.empty() || end == text.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 ||
      seconds > 3600) {
    seconds = 3;
  }
  return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
}
