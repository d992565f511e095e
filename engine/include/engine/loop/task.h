// Asynchronous routines on C++20 coroutines, resumed by the frame loop.
//
//   Task Volley() { for (...) { Spawn(); co_await Delay(interval); } }
//   StartTask(Volley());   // inside a component: the task is bound to it
//
// A started task runs at once up to its first wait and then goes on in the frame loop. A Delay of n
// milliseconds counts scaled frame time from the frame after the one in which the wait began, at the update
// step (after every component's Update), and resumes at the first update step where the sum reaches n: every
// wait lasts at least one frame. A task bound to an owner ends at its next resumption once the owner is gone,
// without running any further line of it. A failure escaping a task ends it and goes to the error log.
#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class Task {
 public:
  struct promise_type {
    Handle<Object> owner;
    bool bound = false;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Task(Task&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Task& operator=(Task&&) = delete;
  Task(const Task&) = delete;
  ~Task();

 private:
  friend class Tasks;
  explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

/// Waits the given milliseconds of scaled frame time (see the header comment).
struct Delay {
  explicit Delay(int64_t milliseconds) : ms(milliseconds) {}
  int64_t ms;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
  void await_resume() const noexcept {}
};

/// The scheduler of the running engine.
class Tasks {
 public:
  /// Starts a task bound to nothing.
  static void Start(Task task);
  /// Starts a task bound to the owner: once the owner is gone the task ends at its next resumption.
  static void Start(const Object* owner, Task task);
  /// Tasks currently waiting.
  static size_t Waiting();

  // The engine's side.
  struct Waiter {
    std::coroutine_handle<Task::promise_type> handle;
    int64_t ms;
    uint64_t beganInFrame;
    double elapsed;
  };
  explicit Tasks(uint64_t (*frameCounter)());
  ~Tasks();
  Tasks(const Tasks&) = delete;
  Tasks& operator=(const Tasks&) = delete;
  /// Advances every wait by this frame's scaled time and resumes those that are due.
  void Advance(float deltaTime);
  void Suspend(std::coroutine_handle<Task::promise_type> h, int64_t ms);

 private:
  static void Resume(std::coroutine_handle<Task::promise_type> h);
  std::vector<Waiter> waiting_;
  uint64_t (*frame_)();
};

}  // namespace engine
