// AchievementUI: the list of the achievement colours the player has unlocked, one row per colour in unlock
// order, tinted with the colour and labelled with its name and its red, green and blue values.
#pragma once

#include "core/live_instance.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui.h"

class AchievementUI : public engine::Component {
 public:
  /// The scrolling list.
  engine::Handle<engine::ScrollRect> ScrollRect;
  /// The parent of the rows; it holds only rows.
  engine::Handle<engine::Transform> Root;
  /// The row template: an image on the row (the tint) and a text in the row or below it (the label).
  engine::Handle<engine::GameObject> Item;
  /// The list of the running content.
  static AchievementUI* Instance() { return LiveInstance<AchievementUI>::Get(); }

  /// Rebuilds the rows from the unlocked-colour list and scrolls to the top; rows beyond the list keep what
  /// they showed.
  void Refresh成就();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void FillRows();
};
