/*
 * Opens an AdvertPanel of the default length for each advert, handing over done.
 */
#include "online/advert_panel_presenter.h"

#include <utility>

#include "online/advert_panel.h"

void AdvertPanelPresenter::Present(const std::string& placementId, std::function<void(ShowResult)> done) {
  AdvertPanel::Open(placementId, std::move(done));
}
