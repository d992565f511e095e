// LoadUI: the loading screen; loads the main content, shows the load's progress every 0.1 s and hides itself
// once the load is complete.
#pragma once

#include "engine/assets/assets.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

class LoadUI : public engine::Component {
 public:
  /// The progress bar; its fill amount is the completion fraction.
  engine::Handle<engine::Image> load;
  /// The completion as a percentage.
  engine::Handle<engine::Text> percent;
  /// The load of the main content.
  engine::AssetRequest handle;

  /// Starts loading the main content; its instance is made at the top level when the load completes.
  void LoadMain();
  /// Hides the loading screen; nothing calls it.
  void Close();
  /// Shows a completion fraction on the bar and as "{0:F1}%"; at 1 or more hides the screen and stops the
  /// progress timer.
  void ShowProgress(float fraction);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void CustomUpdate();
};
