// DelayStruct: one queued delayed action.
#pragma once

#include <functional>
#include <utility>

struct DelayStruct {
  DelayStruct(std::function<void()> action_, float seconds)
      : delaySeconds(seconds), action(std::move(action_)) {}

  /// Seconds left; counted down by the scaled frame time, may go below zero.
  float delaySeconds;
  std::function<void()> action;
};
