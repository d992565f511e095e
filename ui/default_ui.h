// DefaultUI: the defeat screen. Hidden from its wake-up; the game flow shows it when a block reaches the
// bottom row, and each showing fills in the game's figures. Continue (after a rewarded advert) clears the
// field but the newest row; give up ends the game behind the screen transition.
#pragma once

#include "core/live_instance.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "gameplay/ball_attributes.h"

class DefaultUI : public engine::Component {
 public:
  /// The screen, from its wake-up until it is destroyed.
  static DefaultUI* Instance() { return LiveInstance<DefaultUI>::Get(); }
  /// Rows spawned in this game: the score.
  engine::Handle<engine::Text> 当前层数;
  /// The profile's best score before this game.
  engine::Handle<engine::Text> 最好成绩;
  /// Achievement colours unlocked in this game.
  engine::Handle<engine::Text> 新解锁颜色;
  /// The run's attack, speed and duration.
  engine::Handle<engine::Text> R;
  engine::Handle<engine::Text> G;
  engine::Handle<engine::Text> B;
  /// The run colour's swatch.
  engine::Handle<engine::Image> 当前颜色;

  /// Covers the view with the transition, then: a new best score is stored and submitted, the game ends,
  /// "放弃" is dispatched, the start screen shows and the view is uncovered. Without a transition at once.
  void GiveUp();
  /// A rewarded advert; a view watched to its end continues the game (Revive).
  void Continue();
  /// The continue reward: "复活" (every block outside the newest row goes), and the screen hides.
  void Revive();

  /// The swatch of a run: the low 8 bits of attack, speed and whole duration over 255, alpha 1.
  static engine::Color RunColor(const 小球属性& run);

 protected:
  void Awake() override;
  /// Each showing: the figures of the game as they stand.
  void OnEnable() override;
  void OnDestroy() override;

 private:
  /// The give-up once the view is covered.
  void EndRun();
};
