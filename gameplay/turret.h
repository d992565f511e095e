// 炮台: the turret. Holds the ball template and the balls per volley, fires volleys, gathers experience and
// levels, draws the aim line, and keeps the skill data accumulated from the items taken.
#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "core/live_instance.h"
#include "engine/base/math.h"
#include "engine/loop/task.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "gameplay/ball.h"
#include "gameplay/ball_attributes.h"
#include "skills/item_data.h"
#include "skills/skill_data.h"

class 炮台 : public engine::Component {
 public:
  /// The ball template; the pool makes "小球" objects from it.
  engine::Handle<engine::GameObject> 小球GameObject;
  /// The attributes every ball of a volley copies; raised by items and the initial bonus.
  ::小球属性 小球属性;
  /// Balls per volley.
  int 小球个数 = 1;
  /// The accumulated skill data records, one per concrete class, made on first use.
  std::vector<std::shared_ptr<SkillData>> SkillDatas;
  /// Milliseconds waited after each ball of a volley.
  int 间隔 = 0;
  /// Shows AllDamage.
  engine::Handle<engine::Text> 伤害值;
  /// Written by LevelUp only; 1 once the turret has woken.
  int Level = 0;
  /// Experience towards the next level.
  int NowExp = 0;
  /// The experience the current level needs.
  int NextLevelExp = 0;
  /// The colour-unlock prompt; the online service shows and animates it.
  engine::Handle<engine::GameObject> 解锁提示;
  /// Shows "LV:" and the level; pops on each level-up.
  engine::Handle<engine::Text> LevelText;
  /// Shows NowExp / NextLevelExp.
  engine::Handle<engine::Image> ExpBar;
  /// Level-ups whose item choice is still to come.
  int 缓存等级 = 0;
  /// The balls alive now, in spawn order.
  LiveBallList 小球s;
  /// 攻击力 x 小球个数 of the template; read by the row spawn.
  int AllDamage = 0;
  /// The turret of the running game.
  static 炮台* Instance() { return LiveInstance<炮台>::Get(); }

  /// Fires a volley when armed; the first ball exists when this returns. Further fires wait for its end.
  void 开火();
  /// The volley: 小球个数 balls, 间隔 ms after each, then a poll every 500 ms until none lives; then, in a
  /// running game, the item choice, firing re-armed and the next row. Bound to this turret: once the turret
  /// is gone the volley ends at its next resumption.
  engine::Task Spawn小球();
  /// One ball from the pool at Pos, given the attributes, facing (direction.x, direction.y), listed as live.
  /// nullptr when the template makes no ball.
  小球* SpawnBall(engine::Vec3 Pos, ::小球属性 _小球属性, engine::Vec3 direction);
  /// Adds experience, levelling up while it suffices; then shows the level and tweens the bar.
  void AddExp(int exp);
  /// Raises the level and sets the experience it needs; pops the level text.
  void LevelUp();
  /// AllDamage = 攻击力 x 小球个数, shown in 伤害值.
  void 重新计算攻击力();

  /// Traces the aim line from the turret along its facing with one reflection and draws it.
  void 瞄准辅助();
  /// A ray tracer with any number of reflections; appends its points to the aim line's points and draws
  /// nothing.
  void GetRay(engine::Vec2 pos, engine::Vec2 direction, float length);
  /// The points of the aim line, as last traced.
  const std::vector<engine::Vec3>& AimPositions() const { return Positions; }

  /// Takes a skill item: a copy of its skill joins the template, a copy of its data merges into the record
  /// of exactly its class, and the item strip counts it.
  void AddItemData(const std::shared_ptr<ItemData>& _itemData);
  /// The accumulated record of exactly class T (a derived class does not count; the last match wins), made
  /// with every field 0 and kept when absent.
  template <class T>
  std::shared_ptr<T> GetSkillData() {
    static_assert(std::is_base_of_v<SkillData, T>, "skill data records derive from SkillData");
    if (std::shared_ptr<SkillData> found = FindSkillData(typeid(T)))
      return std::static_pointer_cast<T>(found);
    auto made = std::make_shared<T>();
    SkillDatas.push_back(made);
    return made;
  }
  /// The same record as GetSkillData<T>, without sharing its ownership (the turret keeps it).
  template <class T>
  T& SkillDataRecord() {
    static_assert(std::is_base_of_v<SkillData, T>, "skill data records derive from SkillData");
    if (SkillData* found = FindSkillDataRecord(typeid(T))) return static_cast<T&>(*found);
    return *GetSkillData<T>();
  }

  // Aim line constants.
  static constexpr float kAimCastRadius = 0.2f;
  /// The redraw steps by the frame time x 10 but never by less: a frame time of 0 (or a tiny one) would
  /// never use up the traced length.
  static constexpr float kMinAimStep = 0.01f;
  /// GetRay stops after this many reflections: with an unbounded length it would trace a closed field
  /// forever.
  static constexpr int kMaxRayReflections = 64;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  /// The last record whose class is exactly the given one, or nullptr.
  std::shared_ptr<SkillData> FindSkillData(const std::type_info& type) const;
  SkillData* FindSkillDataRecord(const std::type_info& type) const;

  /// The length of the aim line's traced path; never authored.
  float 瞄准距离 = 10;
  engine::Handle<engine::LineRenderer> _LineRenderer;
  std::vector<engine::Vec3> Positions;
  bool CanFire = true;
};
