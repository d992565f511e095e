#include "engine/base/random.h"

#include <chrono>

namespace engine {

namespace {
// xoshiro256**: small, fast and the same on every platform, unlike the standard distributions.
struct Xoshiro {
  uint64_t s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};

  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  uint64_t Next() {
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }

  void Seed(uint64_t seed) {
    // splitmix64 spreads any seed, zero included, over the whole state.
    for (auto& word : s) {
      uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = z ^ (z >> 31);
    }
  }
};

Xoshiro& Gen() {
  static Xoshiro gen;
  return gen;
}

// Uniform in [0, bound) without modulo bias.
uint64_t Below(uint64_t bound) {
  uint64_t threshold = (0 - bound) % bound;
  for (;;) {
    uint64_t r = Gen().Next();
    if (r >= threshold) return r % bound;
  }
}
}  // namespace

void Random::InitState(uint64_t seed) { Gen().Seed(seed); }

uint64_t Random::InitFromClock() {
  auto seed = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  Gen().Seed(seed);
  return seed;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(Below(span)));
}

float Random::Value() {
  // 2^24 + 1 equally likely steps, so that both 0 and 1 can come out.
  constexpr uint64_t kSteps = (1ull << 24);
  return static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
}

float Random::Range(float minInclusive, float maxInclusive) {
  float v = Value();
  // Rounding must not step past either end.
  if (v >= 1.f) return maxInclusive;
  float r = minInclusive + (maxInclusive - minInclusive) * v;
  if (minInclusive <= maxInclusive) return r < minInclusive ? minInclusive : (r > maxInclusive ? maxInclusive : r);
  return r;
}

uint64_t Random::NextU64() { return Gen().Next(); }

}  // namespace engine
