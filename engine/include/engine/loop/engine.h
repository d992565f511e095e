// The engine instance and its frame loop.
//
// One frame:
//   1. Input: the platform dispatches pointer and text events (and the Input hooks run).
//   2. Completions posted from worker threads in earlier frames run, in the order they were posted.
//   3. Start phase.   4. Update phase, then waiting tasks.   5. Timers, then tweens.
//   6. End of frame: pending destructions.   7. Render (skipped headless), then frame pacing of drawn frames.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/loop/task.h"
#include "engine/loop/timer.h"
#include "engine/loop/tween.h"
#include "engine/scene/scene.h"

namespace engine {

struct EngineOptions {
  /// Headless: a fixed frame time, no window, no pacing.
  bool headless = true;
  float fixedDeltaTime = 1.f / 60.f;
  /// The random seed; without one the generator is seeded from the clock.
  std::optional<uint64_t> seed;
  int screenWidth = 1080;
  int screenHeight = 1920;
};

/// What a windowing backend supplies to the frame loop.
class Platform {
 public:
  virtual ~Platform() = default;
  virtual void PollInput() {}
  /// Draws the frame; false when nothing was drawn (a window not shown yet), which is not paced either.
  virtual bool Render() { return true; }
  virtual bool QuitRequested() { return false; }
};

enum class FramePhase { Input, Render };

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Exists();

  Scene& GetScene() { return *scene_; }
  Tasks& GetTasks() { return tasks_; }
  Timers& GetTimers() { return timers_; }
  Tweens& GetTweens() { return tweens_; }
  const EngineOptions& Options() const { return options_; }

  void SetPlatform(std::unique_ptr<Platform> platform) { platform_ = std::move(platform); }
  Platform* GetPlatform() { return platform_.get(); }
  /// Adds a call to a frame step; returns an id for RemovePhaseHook.
  int AddPhaseHook(FramePhase phase, std::function<void()> fn);
  void RemovePhaseHook(int id);

  /// Registers a hook that runs once after the first scene has loaded (at Boot).
  static void RegisterStartupHook(void (*hook)());
  /// Defines the layers named in the settings (layers.h), then runs the registered start-up hooks; once.
  void Boot();

  void RunFrame();
  /// Runs frames until Quit, the platform's quit request or the frame budget (negative: no budget).
  void Run(int64_t frameBudget = -1);
  void Quit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

  /// Engine-wide services (asset catalog, UI event system, audio), one per kind; released after the scene.
  template <class T>
  T* FindService() {
    for (auto& [key, ptr] : services_) {
      if (key == ServiceKey<T>()) return static_cast<T*>(ptr.get());
    }
    return nullptr;
  }
  template <class T>
  T& SetService(std::shared_ptr<T> service) {
    for (auto& [key, ptr] : services_) {
      if (key == ServiceKey<T>()) {
        ptr = service;
        return *service;
      }
    }
    services_.emplace_back(ServiceKey<T>(), service);
    return *service;
  }

  /// Hands a call to the frame loop; any thread. It runs at step 2 of a later frame.
  void Post(std::function<void()> fn);
  /// Work handed to a worker thread that will post its result (a file read, a network request); any thread.
  void BeginBackgroundWork() { ++backgroundWork_; }
  void EndBackgroundWork() { --backgroundWork_; }
  /// Posts the result of background work and ends that work in one step, so that no one sees the work
  /// ended before its result is posted.
  void PostResult(std::function<void()> fn);
  /// Whether results are still to come back to the frame loop: work in flight or posted calls not yet run.
  bool AwaitingResults();
  static void PostToMainThread(std::function<void()> fn) { Current().Post(std::move(fn)); }

  // Time.
  float DeltaTime() const { return deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  uint64_t FrameCount() const { return frame_.load(); }
  double TimeSinceStart() const { return timeSinceStart_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  /// Changes the fixed frame time of a headless run.
  void SetFixedDeltaTime(float dt) { options_.fixedDeltaTime = dt; }
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  void SetScreenSize(int w, int h) {
    screenWidth_ = w;
    screenHeight_ = h;
  }

 private:
  void RunCompletions();
  void RunHooks(FramePhase phase);
  void Pace();
  void WaitForPosted();

  EngineOptions options_;
  std::unique_ptr<Scene> scene_;
  Tasks tasks_;
  Timers timers_;
  Tweens tweens_;
  std::unique_ptr<Platform> platform_;
  // A kind of service is told by the address of a variable of its own: comparing type_info objects compares
  // their names, and the physics service is looked up for every cast.
  template <class T>
  static const void* ServiceKey() {
    static const char key = 0;
    return &key;
  }
  std::vector<std::pair<const void*, std::shared_ptr<void>>> services_;

  struct Posted {
    uint64_t frame;
    std::function<void()> fn;
  };
  std::mutex postMutex_;
  std::condition_variable postedCv_;
  std::vector<Posted> posted_;

  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;

  std::atomic<int> backgroundWork_{0};
  std::atomic<uint64_t> frame_{0};
  float deltaTime_;
  float unscaledDeltaTime_;
  double timeSinceStart_ = 0;
  double lastFrameStart_ = -1;
  int targetFrameRate_ = 60;
  int screenWidth_;
  int screenHeight_;
  bool booted_ = false;
  bool quit_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine
