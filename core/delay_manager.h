// DelayManager: counts queued actions down every frame and fires the due ones, at most max(n / 3, 100) a
// frame.
#pragma once

#include <vector>

#include "core/delay_struct.h"
#include "core/instance_base.h"

class DelayManager : public InstanceBase<DelayManager> {
 public:
  /// The queue, in insertion order.
  std::vector<DelayStruct> DelayStructs;

 protected:
  void Initialize() override {}
  /// Counts every entry down; fires the due ones after the walk, in queue order. A failing action is logged
  /// and dropped, and the due actions behind it still run.
  void Update() override;

 private:
  int MinNum = 100;
  // The walk's buffers, kept from frame to frame.
  std::vector<std::function<void()>> due_;
  std::vector<DelayStruct> waiting_;
};
