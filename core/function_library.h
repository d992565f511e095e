// FunctionLibrary: the delayed action and the deep copy every subsystem uses.
#pragma once

#include <functional>

#include "core/deep_copier.h"

class FunctionLibrary {
 public:
  FunctionLibrary() = delete;

  /// Queues the action on the DelayManager to run once delaySeconds of scaled frame time have passed; never
  /// inside this call (a delay of 0 or less fires at the next countdown).
  static void WaitSecondToDo(std::function<void()> action, float delaySeconds);

  /// Copies plain data so that the copy owns its own state while assets and scene objects are shared; see
  /// DeepCopier for the rule of each kind.
  template <class T>
  static T DeepCopy(const T& value) {
    return DeepCopier<T>::Copy(value);
  }
};
