#include "core/function_library.h"

#include <cmath>

#include "core/delay_manager.h"
#include "engine/base/log.h"

void FunctionLibrary::WaitSecondToDo(std::function<void()> action, float delaySeconds) {
  if (!action) return;
  // A delay that is not a number would never fall due; it counts as no delay.
  if (std::isnan(delaySeconds)) delaySeconds = 0;
  DelayManager::Instance()->DelayStructs.emplace_back(std::move(action), delaySeconds);
}

std::shared_ptr<engine::Serializable> deep_copy_detail::CloneRegistered(const engine::Serializable& source) {
  engine::CopyContext ctx;
  std::shared_ptr<engine::Serializable> clone = engine::TypeInfo::CloneObject(source, ctx);
  if (!clone) {
    throw std::logic_error(std::string("DeepCopy: the class ") + typeid(source).name() +
                           " is not registered with CV_CLASS");
  }
  return clone;
}
