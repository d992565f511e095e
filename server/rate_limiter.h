// RateLimiter: at most a number of calls per key in each fixed window of time; safe from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
 public:
  /// limit 0 lets every call through.
  RateLimiter(std::size_t limit, std::chrono::milliseconds window) : limit_(limit), window_(window) {}

  /// Counts a call of the key at the time now; false when the key has used up its window.
  bool Allow(const std::string& key,
             std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

 private:
  // Counters of one window at most; a hostile stream of new keys is bounded by clearing them early.
  static constexpr std::size_t kMaxKeys = 100'000;

  std::size_t limit_;
  std::chrono::milliseconds window_;
  std::mutex mutex_;
  std::int64_t windowIndex_ = -1;
  std::unordered_map<std::string, std::size_t> counts_;
};

}  // namespace server
