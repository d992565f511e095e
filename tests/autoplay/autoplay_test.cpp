// Whole games through the screens, played with pointer events by the autoplayer under the sanitizers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/autoplay/autoplayer.h"

namespace {

TEST(Autoplay, Explore) {
  GameRecord r = Autoplayer(1).Play();
  std::printf(
      "finished %d stuck '%s' frames %lld volleys %d rows %d items %d redraws %d takeAlls %d continues %d "
      "hash %llx errors %zu\n",
      r.finished, r.stuck.c_str(), (long long)r.frames, r.volleys, r.rows, r.itemsTaken, r.redraws,
      r.takeAlls, r.continues, (unsigned long long)r.hash, r.errors.size());
  for (auto& e : r.errors) std::printf("  error: %s\n", e.c_str());
}

}  // namespace
