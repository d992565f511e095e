// AdvertPanel: the advert as the window shows it, a full-screen panel over everything with a countdown and a
// close control. Closing it before the countdown has run out skips the advert; closing it afterwards means it
// was watched to its end.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "online/ads_service.h"

class AdvertPanel : public engine::Component {
 public:
  /// Seconds an advert runs.
  static constexpr float kSeconds = 5.f;
  /// Draws above every screen of the game.
  static constexpr int kSortingOrder = 10000;

  /// Builds the panel at the top level and starts its countdown; done receives the outcome once, when the
  /// panel is closed (or removed in any other way, which counts as skipped).
  static AdvertPanel* Open(const std::string& placementId, std::function<void(ShowResult)> done,
                           float seconds = kSeconds);

  /// Reports Finished once the countdown has run out, else Skipped, and removes the panel.
  void Close();
  /// Seconds of the countdown still to run; 0 once the advert has been watched.
  float Remaining() const { return remaining_; }
  engine::Text* CountdownText() const { return countdown_.Get(); }
  engine::GameObject* CloseControl() const { return close_.Get(); }

 protected:
  /// Counts down on unscaled time: the advert runs in real time whatever the game does.
  void Update() override;
  void OnDestroy() override;

 private:
  void Report(ShowResult result);
  void ShowRemaining();

  std::function<void(ShowResult)> done_;
  float remaining_ = kSeconds;
  engine::Handle<engine::Text> countdown_;
  engine::Handle<engine::GameObject> close_;
};
