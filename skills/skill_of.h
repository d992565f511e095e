// SkillOf: the base of the game's skills; it tells the item table each skill's design from what the skill's
// class declares.
#pragma once

#include <type_traits>

#include "skills/skill_base.h"
#include "skills/skill_data.h"

/// Self is the skill's class, Record the class of its own data record (void for a skill without one). Self
/// declares the timings it is built for as `static constexpr BuiltFor kBuiltFor`.
template <class Self, class Record = void>
class SkillOf : public SkillBase {
 public:
  static_assert(std::is_void_v<Record> || std::is_base_of_v<SkillData, Record>,
                "a skill's record derives from SkillData");

  const Design* GetDesign() const final {
    static const Design design{typeid(Record), Self::kBuiltFor};
    return &design;
  }
};

/// For the skills that act on the struck block, which only a hit or a kill passes.
inline constexpr SkillBase::BuiltFor kOnTheStruckBlock{
    kHitOrKill, "it reads the struck block, which only a hit or a kill passes"};
