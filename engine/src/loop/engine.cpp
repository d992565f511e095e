#include "engine/loop/engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/guard.h"
#include "engine/base/random.h"
#include "engine/loop/time.h"
#include "engine/scene/layers.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

std::vector<void (*)()>& StartupHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

uint64_t CurrentFrame() {
  return g_current ? g_current->FrameCount() : 0;
}

// The longest frame the game sees: a stall must not turn into a huge jump.
constexpr float kMaxDeltaTime = 1.f / 3.f;
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(options),
      tasks_(&CurrentFrame),
      deltaTime_(options.fixedDeltaTime),
      unscaledDeltaTime_(options.fixedDeltaTime),
      screenWidth_(options.screenWidth),
      screenHeight_(options.screenHeight) {
  previous_ = g_current;
  g_current = this;
  if (options_.seed) {
    Random::InitState(*options_.seed);
  } else {
    Random::InitFromClock();
  }
  scene_ = std::make_unique<Scene>(true);
  Scene::SetActive(scene_.get());
}

Engine::~Engine() {
  // Objects go first (their OnDestroy may still post or tween), then the waiting tasks with the scheduler.
  scene_.reset();
  while (!services_.empty()) services_.pop_back();
  platform_.reset();
  std::vector<Posted> dropped;
  {
    std::lock_guard lock(postMutex_);
    dropped.swap(posted_);
  }
  g_current = previous_;
  if (previous_) Scene::SetActive(&previous_->GetScene());
}

Engine& Engine::Current() {
  assert(g_current && "no engine running");
  return *g_current;
}

bool Engine::Exists() {
  return g_current != nullptr;
}

int Engine::AddPhaseHook(FramePhase phase, std::function<void()> fn) {
  int id = nextHookId_++;
  hooks_.push_back({id, phase, std::move(fn)});
  return id;
}

void Engine::RemovePhaseHook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
  for (size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].phase != phase) continue;
    auto fn = hooks_[i].fn;
    Guarded("frame hook", fn);
  }
}

void Engine::RegisterStartupHook(void (*hook)()) {
  StartupHooks().push_back(hook);
}

void Engine::Boot() {
  if (booted_) return;
  booted_ = true;
  // The game's layers come from its settings, before any start-up hook builds content on them.
  LayerMask::DefineFromSettings();
  for (auto hook : StartupHooks()) Guarded("start-up hook", hook);
}

void Engine::Post(std::function<void()> fn) {
  {
    std::lock_guard lock(postMutex_);
    posted_.push_back({frame_.load(), std::move(fn)});
  }
  postedCv_.notify_one();
}

void Engine::PostResult(std::function<void()> fn) {
  {
    std::lock_guard lock(postMutex_);
    posted_.push_back({frame_.load(), std::move(fn)});
    --backgroundWork_;
  }
  postedCv_.notify_one();
}

// An undrawn frame waits for the next result instead of spinning, a few milliseconds at most.
void Engine::WaitForPosted() {
  std::unique_lock lock(postMutex_);
  postedCv_.wait_for(lock, std::chrono::milliseconds(4), [this] { return !posted_.empty(); });
}

bool Engine::AwaitingResults() {
  std::lock_guard lock(postMutex_);
  return backgroundWork_.load() > 0 || !posted_.empty();
}

void Engine::RunCompletions() {
  const uint64_t frame = frame_.load();
  std::vector<Posted> due;
  {
    std::lock_guard lock(postMutex_);
    auto split = std::stable_partition(posted_.begin(), posted_.end(),
                                       [frame](const Posted& p) { return p.frame < frame; });
    due.assign(std::make_move_iterator(posted_.begin()), std::make_move_iterator(split));
    posted_.erase(posted_.begin(), split);
  }
  for (auto& p : due) Guarded("completion callback", p.fn);
}

void Engine::RunFrame() {
  Scene::SetActive(scene_.get());
  if (options_.headless) {
    deltaTime_ = unscaledDeltaTime_ = options_.fixedDeltaTime;
  } else {
    double now = NowSeconds();
    float dt = lastFrameStart_ < 0 ? 1.f / static_cast<float>(std::max(targetFrameRate_, 1))
                                   : static_cast<float>(now - lastFrameStart_);
    lastFrameStart_ = now;
    deltaTime_ = unscaledDeltaTime_ = std::clamp(dt, 1e-4f, kMaxDeltaTime);
  }
  ++frame_;
  timeSinceStart_ += deltaTime_;

  if (platform_) Guarded("input", [this] { platform_->PollInput(); });
  RunHooks(FramePhase::Input);
  RunCompletions();
  scene_->RunStartPhase();
  scene_->RunUpdatePhase();
  tasks_.Advance(deltaTime_);
  timers_.Advance(deltaTime_);
  tweens_.Advance(deltaTime_, unscaledDeltaTime_);
  scene_->RunEndOfFrame();
  if (!options_.headless) {
    bool drawn = true;
    if (platform_) Guarded("render", [this, &drawn] { drawn = platform_->Render(); });
    RunHooks(FramePhase::Render);
    if (drawn) {
      Pace();
    } else {
      WaitForPosted();
    }
  } else {
    RunHooks(FramePhase::Render);
  }
}

void Engine::Pace() {
  if (targetFrameRate_ <= 0 || lastFrameStart_ < 0) return;
  double until = lastFrameStart_ + 1.0 / targetFrameRate_;
  double now = NowSeconds();
  if (until > now) std::this_thread::sleep_for(std::chrono::duration<double>(until - now));
}

void Engine::Run(int64_t frameBudget) {
  for (int64_t n = 0; frameBudget < 0 || n < frameBudget; ++n) {
    if (quit_ || (platform_ && platform_->QuitRequested())) break;
    RunFrame();
  }
}

float Time::DeltaTime() {
  return Engine::Current().DeltaTime();
}
float Time::UnscaledDeltaTime() {
  return Engine::Current().UnscaledDeltaTime();
}
uint64_t Time::FrameCount() {
  return Engine::Current().FrameCount();
}
double Time::TimeSinceStart() {
  return Engine::Current().TimeSinceStart();
}
void Application::SetTargetFrameRate(int fps) {
  Engine::Current().SetTargetFrameRate(fps);
}
int Application::TargetFrameRate() {
  return Engine::Current().TargetFrameRate();
}
void Application::Quit() {
  Engine::Current().Quit();
}
int Screen::Width() {
  return Engine::Current().ScreenWidth();
}
int Screen::Height() {
  return Engine::Current().ScreenHeight();
}
void Screen::SetSize(int width, int height) {
  Engine::Current().SetScreenSize(width, height);
}

}  // namespace engine
