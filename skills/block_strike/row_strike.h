// 横击: every block of the struck block's row within 横击范围 columns takes a hit with the ball, left to
// right.
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The reach of 横击 along the struck block's row.
class 横击Data : public SkillDataOf<横击Data> {
 public:
  /// Columns struck on each side; merged sums stop at 8, the width of the grid.
  int 横击范围 = 0;

  void Merge(const 横击Data& b);
};

class 横击 : public SkillOf<横击, 横击Data> {
 public:
  static constexpr BuiltFor kBuiltFor = kOnTheStruckBlock;

  横击Data _横击Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
