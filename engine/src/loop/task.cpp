#include "engine/loop/task.h"

#include <exception>
#include <string>

#include "engine/loop/engine.h"
#include "engine/base/log.h"

namespace engine {

void Task::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("task failed: ") + e.what());
  } catch (...) {
    Log::Error("task failed: unknown error");
  }
}

Task::~Task() {
  // A task that was never started is dropped with its frame.
  if (handle_) handle_.destroy();
}

void Delay::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
  Engine::Current().GetTasks().Suspend(h, ms);
}

Tasks::Tasks(uint64_t (*frameCounter)()) : frame_(frameCounter) {}

Tasks::~Tasks() {
  for (auto& w : waiting_) w.handle.destroy();
}

void Tasks::Start(Task task) {
  auto h = task.handle_;
  task.handle_ = {};
  if (!h) return;
  Resume(h);
}

void Tasks::Start(const Object* owner, Task task) {
  auto h = task.handle_;
  task.handle_ = {};
  if (!h) return;
  h.promise().owner = Handle<Object>(const_cast<Object*>(owner));
  h.promise().bound = owner != nullptr;
  Resume(h);
}

size_t Tasks::Waiting() { return Engine::Current().GetTasks().waiting_.size(); }

void Tasks::Resume(std::coroutine_handle<Task::promise_type> h) {
  h.resume();
  if (h.done()) h.destroy();
}

void Tasks::Suspend(std::coroutine_handle<Task::promise_type> h, int64_t ms) {
  waiting_.push_back({h, ms, frame_(), 0.0});
}

void Tasks::Advance(float deltaTime) {
  const uint64_t frame = frame_();
  std::vector<std::coroutine_handle<Task::promise_type>> due;
  size_t w = 0;
  for (size_t r = 0; r < waiting_.size(); ++r) {
    Waiter& wt = waiting_[r];
    if (wt.beganInFrame < frame) {
      wt.elapsed += deltaTime;
      // A nanosecond of slack absorbs the rounding of summed frame times.
      if (wt.elapsed * 1000.0 + 1e-6 >= static_cast<double>(wt.ms)) {
        due.push_back(wt.handle);
        continue;
      }
    }
    waiting_[w++] = wt;
  }
  waiting_.resize(w);
  // Resumed tasks may wait again; those waits begin in this frame and count from the next.
  for (auto h : due) {
    auto& p = h.promise();
    if (p.bound && !p.owner) {
      h.destroy();
      continue;
    }
    Resume(h);
  }
}

}  // namespace engine
