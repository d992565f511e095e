#include "core/function_library.h"

#include <cmath>

#include "core/delay_manager.h"
#include "engine/log.h"

void FunctionLibrary::WaitSecondToDo(std::function<void()> action, float delaySeconds) {
  if (!action) return;
  // A delay that is not a number would never fall due; it counts as no delay.
  if (std::isnan(delaySeconds)) delaySeconds = 0;
  DelayManager::Instance()->DelayStructs.emplace_back(std::move(action), delaySeconds);
}

std::shared_ptr<engine::Serializable> deep_copy_detail::CloneRegistered(const engine::Serializable& source) {
  const engine::TypeInfo* info = engine::TypeRegistry::Find(typeid(source));
  if (!info || !info->cloneObject || !info->fromObject) {
    throw std::logic_error(std::string("DeepCopy: the class ") + typeid(source).name() +
                           " is not registered with CV_CLASS");
  }
  std::shared_ptr<engine::Serializable> clone = info->cloneObject(source);
  // The copy constructor shares what the fields point to; copying the registered fields again gives the clone
  // lists and registered objects of its own, while assets and scene objects stay shared.
  engine::CopyContext ctx;
  info->CopyFields(info->fromObject(clone.get()),
                   info->fromObject(const_cast<engine::Serializable*>(&source)), ctx);
  return clone;
}
