// 孤立无援: a struck block with no block in its eight surrounding cells (cells beyond the grid hold none)
// takes trunc([额外伤害百分比 x 攻击力] / 100) on top.
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The extra hit of 孤立无援 on a block without neighbours.
class 孤立无援Data : public SkillDataOf<孤立无援Data> {
 public:
  /// The extra damage in percent of the ball's attack.
  int 额外伤害百分比 = 0;

  void Merge(const 孤立无援Data& b);
};

class 孤立无援 : public SkillOf<孤立无援, 孤立无援Data> {
 public:
  static constexpr BuiltFor kBuiltFor = kOnTheStruckBlock;

  孤立无援Data _孤立无援Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
