// 纵打Data: the reach of 纵打 along the struck block's column.
#pragma once

#include "skills/skill_data.h"

class 纵打Data : public SkillData {
 public:
  /// Rows struck above and below; merged sums stop at 14, the height of the grid.
  int 纵打范围 = 0;

  void Add(const SkillData& b) override;
};
