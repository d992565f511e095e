// SkillDataOf: the base of the game's skill records, which writes the type check of Add once for all of them.
#pragma once

#include "skills/skill_data.h"

/// T is the record's class and gives its merge rule as `void Merge(const T& b)`: b's fields taken into this
/// record's, b left as it is.
template <class T>
class SkillDataOf : public SkillData {
 public:
  void Add(const SkillData& b) final {
    // The turret keys its records by exact class, so b is always one of ours; anything else is left out.
    if (const auto* other = dynamic_cast<const T*>(&b)) static_cast<T&>(*this).Merge(*other);
  }
};
