#include "core/delay_manager.h"

#include <algorithm>
#include <exception>

#include "engine/base/log.h"
#include "engine/loop/time.h"
#include "engine/serialize/serialize.h"

void DelayManager::Update() {
  InstanceBase::Update();
  const size_t n = DelayStructs.size();
  if (n == 0) return;
  size_t cap = std::max(n / 3, static_cast<size_t>(MinNum));
  const float dt = engine::Time::DeltaTime();
  // Collect first, fire afterwards: actions may queue further actions, which wait for the next frame.
  std::vector<std::function<void()>> due = std::move(due_);
  std::vector<DelayStruct> waiting = std::move(waiting_);
  due.clear();
  waiting.clear();
  waiting.reserve(n);
  for (DelayStruct& entry : DelayStructs) {
    entry.delaySeconds -= dt;
    if (entry.delaySeconds <= 0 && cap > 0) {
      due.push_back(std::move(entry.action));
      --cap;
    } else {
      waiting.push_back(std::move(entry));
    }
  }
  DelayStructs.swap(waiting);
  waiting.clear();
  waiting_ = std::move(waiting);
  // The due actions are moved out before they run: an action may queue further actions.
  for (auto& action : due) {
    try {
      action();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("delayed action failed and was dropped: ") + e.what());
    } catch (...) {
      engine::Log::Error("delayed action failed and was dropped: unknown error");
    }
  }
  due.clear();
  due_ = std::move(due);
}

CV_COMPONENT(DelayManager) {}
