// AdvertPanelPresenter: shows adverts in the window as an AdvertPanel; the program installs it when it opens
// a window.
#pragma once

#include <functional>
#include <string>

#include "online/ads_service.h"

class AdvertPanelPresenter : public AdvertPresenter {
 public:
  void Present(const std::string& placementId, std::function<void(ShowResult)> done) override;
};
