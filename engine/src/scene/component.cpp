#include "engine/scene/component.h"

#include "engine/loop/task.h"
#include "engine/scene/game_object.h"

namespace engine {

Transform& Component::GetTransform() const {
  return gameObject_->GetTransform();
}

bool Component::IsActiveAndEnabled() const {
  if (!gameObject_ || !gameObject_->ActiveInHierarchy()) return false;
  // The transform is never enabled; an inert component is enabled while its object is active.
  return enabled_ || (gameObject_->inertComponents_ && this != &gameObject_->GetTransform());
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
