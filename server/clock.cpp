/*
 * Reads the machine's wall clock through one stateless shared object, created on first use.
 */
#include "server/clock.h"

namespace server {
namespace {

class SystemClock final : public Clock {
 public:
  TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

}  // namespace

const Clock& Clock::System() {
  static const SystemClock clock;
  return clock;
}

}  // namespace server
