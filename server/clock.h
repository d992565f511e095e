// Clock: where the service reads the time, so tests can step it by hand.
#pragma once

#include <chrono>

namespace server {

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  virtual ~Clock() = default;
  /// The current wall-clock time.
  virtual TimePoint Now() const = 0;

  /// The real clock of the machine; lives for the whole program.
  static const Clock& System();
};

}  // namespace server
