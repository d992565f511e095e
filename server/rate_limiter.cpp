#include "server/rate_limiter.h"

#include <algorithm>

namespace server {

bool RateLimiter::Allow(const std::string& key, std::chrono::steady_clock::time_point now) {
  if (limit_ == 0) return true;
  const std::int64_t windowMs = std::max<std::int64_t>(1, window_.count());
  const std::int64_t index =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() / windowMs;
  std::lock_guard lock(mutex_);
  if (index != windowIndex_ || counts_.size() >= kMaxKeys) {
    windowIndex_ = index;
    counts_.clear();
  }
  std::size_t& count = counts_[key];
  if (count >= limit_) return false;
  ++count;
  return true;
}

}  // namespace server
