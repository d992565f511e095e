// SkillBase: a skill that a ball runs at one moment of its flight, and those moments (技能触发时机).
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "engine/base/math.h"
#include "engine/serialize/serializable.h"
#include "skills/skill_data.h"

class 小球;
class 方块;

/// When a skill fires, and the list it receives then.
enum class 技能触发时机 : int32_t {
  /// At the end of 小球::Initialized, before the turret sets the direction and lists the ball. Empty list.
  生成时触发 = 0,
  /// After a block took the ball's hit and the direction was reflected. [0] 方块*, [1] engine::Vec2.
  命中时触发 = 1,
  /// Right after the hit-time skills, when the struck block's life is 0 or less. A new list, same entries.
  击杀时触发 = 2,
  /// Every frame of a flight, after the movement and before the lifetime test. Empty list.
  刷新时触发 = 3,
  /// At the end of the ball's death, once it is back in the pool and off the live list. Empty list.
  消亡时触发 = 4
};

/// The argument list of a firing: std::any entries, at the hit and kill timings [0] the struck block as
/// 方块* and [1] the ball's direction before the bounce as engine::Vec2; empty at the other timings. The
/// block pointer is valid for the call only.
using SkillArgs = std::vector<std::any>;

/// A set of timings, one bit per 技能触发时机.
using TimingSet = uint32_t;
constexpr TimingSet TimingBit(技能触发时机 t) {
  return TimingSet{1} << static_cast<uint32_t>(t);
}
constexpr TimingSet kAnyTiming = TimingBit(技能触发时机::生成时触发) | TimingBit(技能触发时机::命中时触发) |
                                 TimingBit(技能触发时机::击杀时触发) | TimingBit(技能触发时机::刷新时触发) |
                                 TimingBit(技能触发时机::消亡时触发);
/// The timings whose list carries the struck block and the direction before the bounce.
constexpr TimingSet kHitOrKill = TimingBit(技能触发时机::命中时触发) | TimingBit(技能触发时机::击杀时触发);

class SkillBase : public engine::Serializable {
 public:
  ::技能触发时机 技能触发时机 = ::技能触发时机::生成时触发;

  /// The skill's effect on the ball at its timing. Skills keep per-ball state in their own fields: every ball
  /// runs its own copies (cloned by copy constructor, private state included), never the item's.
  virtual void SkillBody(小球* _小球, const SkillArgs& list) = 0;

  /// The timings a skill is built for, declared with the skill.
  struct BuiltFor {
    TimingSet timings = kAnyTiming;
    /// Why the other timings are left out; "" when none is.
    const char* because = "";
  };
  /// What the item table checks an item's skill and data against.
  struct Design {
    /// The class of the skill's own data record; typeid(void) for a skill without one.
    const std::type_info& record;
    BuiltFor builtFor;
  };
  /// The skill's design (SkillOf gives it from the skill's declarations), or nullptr for a class that
  /// declares none: the item table then checks neither its timing against a design nor its data.
  virtual const Design* GetDesign() const { return nullptr; }

  /// Entry 0 of a hit or kill list, or nullptr when the list has no block there.
  static 方块* StruckCube(const SkillArgs& list);
  /// Entry 1 of a hit or kill list, when the list has a direction there.
  static std::optional<engine::Vec2> DirectionBefore(const SkillArgs& list);

  /// True for the skill itself and for every copy made from it, at any remove (an item's skill, the
  /// template's copies of it, the balls' copies of those); false for a skill made anew, however equal its
  /// fields. Lets the item strip take back exactly one copy of an item's skill.
  bool IsCopyOf(const SkillBase& original) const { return lineage_ == original.lineage_; }

 private:
  // Not an authored field: a skill read from content or made in code starts its own lineage, and copies
  // (the copy constructor, which every deep copy uses) carry it on.
  std::shared_ptr<const char> lineage_ = std::make_shared<const char>('\0');
};
