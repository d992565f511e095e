// 株连: every block in the square of radius 株连范围 around the struck block takes a hit with the ball,
// column by column from the left and bottom to top within each. At the kill timing the dead block's cell
// still marks the centre. The struck blocks run no hit or kill skills.
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The square that 株连 strikes around the struck block.
class 株连Data : public SkillDataOf<株连Data> {
 public:
  /// The radius of the square, in cells.
  int 株连范围 = 0;

  void Merge(const 株连Data& b);
};

class 株连 : public SkillOf<株连, 株连Data> {
 public:
  static constexpr BuiltFor kBuiltFor = kOnTheStruckBlock;

  株连Data _溅射Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
