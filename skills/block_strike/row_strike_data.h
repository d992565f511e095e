// 横击Data: the reach of 横击 along the struck block's row.
#pragma once

#include "skills/skill_data.h"

class 横击Data : public SkillData {
 public:
  /// Columns struck on each side; merged sums stop at 8, the width of the grid.
  int 横击范围 = 0;

  void Add(const SkillData& b) override;
};
