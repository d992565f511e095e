// AdsManager: the front to the rewarded-video advertising service. A screen asks for a rewarded advert and
// hands over a callback, which runs only once the player has watched the advert to its end.
#pragma once

#include <functional>
#include <string>

#include "core/instance_base.h"
#include "online/ads_service.h"

class AdsManager : public InstanceBase<AdsManager> {
 public:
  /// The one placement shown.
  static constexpr const char* kPlacement = "Rewarded_Android";
  /// The game identifier when the setting "ads.gameId" names none.
  static constexpr const char* kDefaultGameId = "5123456";

  /// Asks for a rewarded advert. CallBack replaces any earlier one that has not run; it runs once, after a
  /// view watched to its end. A placement that is not ready shows nothing, and this callback never runs.
  void ShowrewardedAds(std::function<void()> CallBack);

 protected:
  /// Takes the game identifier from the settings, then runs the base's wake-up (and so Initialize).
  void Awake() override;
  /// Prepares the show options and initialises the service, not in test mode.
  void Initialize() override;

 private:
  void HandleShowResult(ShowResult result);

  std::string GameId;
  std::function<void()> AdsCallBack;
  ShowOptions options;
};
