// AdsManager: the front to the rewarded-video advertising service.
#pragma once

#include <functional>

#include "core/instance_base.h"

class AdsManager : public InstanceBase<AdsManager> {
 public:
  /// Asks for a rewarded advertisement; CallBack runs only after a view watched to its end. Declared here for
  /// its callers; it shows nothing until the advertising front is built.
  void ShowrewardedAds(std::function<void()> CallBack);

 protected:
  void Initialize() override {}
};
