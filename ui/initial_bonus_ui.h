// 初始加成UI: the initial-bonus panel; the player shares a fixed number of points among attack, speed and
// duration. The allocation lives in the profile; hiding the panel while a turret exists adds it to the
// turret's ball template (every hiding adds the whole allocation again). Hidden while no turret exists, it
// leaves the allocation to the next turret that wakes, unless it is shown again first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "online/user_data.h"

class 炮台;

class 初始加成UI : public engine::Component {
 public:
  /// The total of bonus points; also the full scale of each fill bar.
  int 最大点数 = 0;
  /// Shows the free points.
  engine::Handle<engine::Text> 剩余;
  /// One per attribute in 属性类型 order (攻击力, 速度, 持续时间): its points. Each sits in or under the
  /// image that is its fill bar.
  std::vector<engine::Handle<engine::Text>> texts;

  /// Moves one free point to the attribute (0 攻击力, 1 速度, 2 持续时间).
  void 加初始数值(int _属性类型);
  /// Moves one point of the attribute back to the free points.
  void 减初始数值(int _属性类型);

  // The six buttons of the authored panel, one per attribute and direction.
  void 加攻击力() { 加初始数值(0); }
  void 加速度() { 加初始数值(1); }
  void 加持续时间() { 加初始数值(2); }
  void 减攻击力() { 减初始数值(0); }
  void 减速度() { 减初始数值(1); }
  void 减持续时间() { 减初始数值(2); }

  /// The three attributes of the profile's list.
  static constexpr int kAttributes = 3;

  /// Called by a turret when it wakes: adds the allocation of a panel that was hidden while no turret
  /// existed. The start button shows the panel for the game it starts, whose content may still be loading
  /// when the panel is closed.
  static void GiveOwedBonus(炮台& turret);

 protected:
  /// Shown: works out the free points from the profile's list (an empty one becomes [0, 0, 0]).
  void OnEnable() override;
  /// Hidden: adds the allocation to the turret's ball template when a turret exists.
  void OnDisable() override;

 private:
  /// The profile's list as shown (NowList): the same list as UserData.初始加成 once shown, or nullptr.
  std::vector<int32_t>* NowList() const;
  /// Shows entry i in text i and fills its bar.
  void ShowEntry(size_t i);
  void ShowFree();
  bool CheckIndex(int index) const;
  /// Adds the allocation to the turret's ball template and refreshes its damage figure.
  void AddTo(炮台& turret);

  /// The panel hidden while no turret existed, whose allocation the next turret takes.
  static inline engine::Handle<初始加成UI> _owedBy;

  int 初始点数 = 0;
  /// The profile whose list the panel edits; kept so that the list outlives a replaced profile record.
  std::shared_ptr<::UserData> _profile;
};
