// ChooseUI: the level-up item choice. Each opening spends one pending level of the turret on an offer of
// drawn items, one per button; taking one closes the screen, and 0.1 s later the next pending level is
// offered. A rewarded advert redraws the offer or takes all of it.
#pragma once

#include <vector>

#include "core/live_instance.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "ui/item_button.h"

class ChooseUI : public engine::Component {
 public:
  /// The screen, from its wake-up until it is destroyed.
  static ChooseUI* Instance() { return LiveInstance<ChooseUI>::Get(); }
  /// The offer's buttons, in display order.
  std::vector<engine::Handle<ItemButton>> ItemButtons;
  /// The draw weights of the three kinds, indexed by ItemType; three entries that sum to 1.
  std::vector<float> 三种东西出现概率;

  /// When the turret has a pending level: takes one and draws a new offer. Else nothing.
  void OpenChooseUI();
  /// Hides the screen and offers the next pending level 0.1 s later (also when it was hidden already).
  void Close();
  /// Draws a new offer on every button and shows the screen; consumes no pending level.
  void RefreshItem();
  /// A rewarded advert; a view watched to its end redraws the offer (RefreshItem).
  void AdsRefresh();
  /// A rewarded advert; a view watched to its end takes every offered item (TakeAll).
  void GetAll();
  /// The take-all reward: every button's offer not yet taken, in order, then one closing.
  void TakeAll();

  /// The kind reached by walking the weights with r: step to the next kind and subtract its weight while r
  /// is above 0, never past the last kind (missing weights count as 0, extra ones are not kinds).
  static ItemType DrawKind(const std::vector<float>& weights, float r);

 protected:
  void Awake() override;
  /// The screen starts hidden with a reopening queued, unless an offer was drawn before its first frame.
  void Start() override;
  void OnDestroy() override;

 private:
  // An offer drawn before the first frame has consumed a level; closing it then would lose that level.
  bool offered_ = false;
};
