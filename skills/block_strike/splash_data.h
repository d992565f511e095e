// 株连Data: the square that 株连 strikes around the struck block.
#pragma once

#include "skills/skill_data.h"

class 株连Data : public SkillData {
 public:
  /// The radius of the square, in cells.
  int 株连范围 = 0;

  void Add(const SkillData& b) override;
};
