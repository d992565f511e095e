// Frame time, frame counter, target frame rate and screen size of the running engine.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  /// Seconds of scaled time of the current frame (the time scale stays 1).
  static float DeltaTime();
  /// Seconds of the current frame, ignoring the time scale.
  static float UnscaledDeltaTime();
  static float TimeScale() { return 1.f; }
  /// Frames begun so far; the first frame is 1, and 0 before it.
  static uint64_t FrameCount();
  /// Scaled seconds since the first frame began.
  static double TimeSinceStart();
};

class Application {
 public:
  static void SetTargetFrameRate(int fps);
  static int TargetFrameRate();
  /// Asks the frame loop to stop after the current frame.
  static void Quit();
};

class Screen {
 public:
  /// The screen (window) size in pixels.
  static int Width();
  static int Height();
  static void SetSize(int width, int height);
};

}  // namespace engine
