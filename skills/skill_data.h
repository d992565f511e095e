// SkillData: the tuning record of a skill; each skill has its own record class with its own merge rule.
#pragma once

#include "engine/serialize/serializable.h"

class SkillData : public engine::Serializable {
 public:
  /// Merges b, a record of the same concrete class, into this one; b is left as it is. A concrete record's
  /// parameterless constructor leaves every field 0, so a fresh record merged with b holds b's values for
  /// additive rules.
  virtual void Add(const SkillData& b) = 0;
};
