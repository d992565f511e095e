#include "engine/scene/component.h"

#include "engine/loop/task.h"
#include "engine/scene/game_object.h"

namespace engine {

Transform& Component::GetTransform() const {
  return gameObject_->GetTransform();
}

bool Component::IsActiveAndEnabled() const {
  return gameObject_ && gameObject_->ActiveInHierarchy() && enabled_;
}

void Component::WatchTransform() {
  if (watchesTransform_) return;
  watchesTransform_ = true;
  if (gameObject_) ++gameObject_->GetTransform().watchers_;
}

void Component::StartTask(Task task) {
  Tasks::Start(this, std::move(task));
}

}  // namespace engine
