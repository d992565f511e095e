// 纵打: every block of the struck block's column within 纵打范围 rows takes a hit with the ball, bottom to
// top.
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The reach of 纵打 along the struck block's column.
class 纵打Data : public SkillDataOf<纵打Data> {
 public:
  /// Rows struck above and below; merged sums stop at 14, the height of the grid.
  int 纵打范围 = 0;

  void Merge(const 纵打Data& b);
};

class 纵打 : public SkillOf<纵打, 纵打Data> {
 public:
  static constexpr BuiltFor kBuiltFor = kOnTheStruckBlock;

  纵打Data _纵打Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
