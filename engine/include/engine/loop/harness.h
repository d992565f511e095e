// Drives a headless engine frame by frame, with a fixed frame time and a seeded generator.
#pragma once

#include <cstdint>

#include "engine/loop/engine.h"
#include "engine/base/log.h"
#include "engine/loop/time.h"

namespace engine {

class Harness {
 public:
  explicit Harness(uint64_t seed = 1, float frameTime = 1.f / 60.f)
      : engine_(EngineOptions{.headless = true, .fixedDeltaTime = frameTime, .seed = seed}) {}

  Engine& GetEngine() { return engine_; }
  Scene& GetScene() { return engine_.GetScene(); }

  /// Runs the given number of frames.
  void Step(int64_t frames = 1) { engine_.Run(frames); }
  /// Runs frames until the predicate holds or the budget is spent; true when it held.
  template <class Pred>
  bool StepUntil(Pred pred, int64_t maxFrames) {
    for (int64_t i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      engine_.RunFrame();
    }
    return pred();
  }

 private:
  Engine engine_;
};

}  // namespace engine
