// 聚沙成塔: sets the attack to the ball's base attack plus trunc([加成比例 x live balls] / 100); the base as
// in 唯快不破.
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The attack that 聚沙成塔 adds per live ball.
class 聚沙成塔Data : public SkillDataOf<聚沙成塔Data> {
 public:
  /// Attack added per live ball, in percent.
  int 加成比例 = 0;

  void Merge(const 聚沙成塔Data& b);
};

class 聚沙成塔 : public SkillOf<聚沙成塔, 聚沙成塔Data> {
 public:
  static constexpr BuiltFor kBuiltFor = {kAnyTiming};

  聚沙成塔Data _聚沙成塔Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;

 private:
  /// The base attack; 0 until taken. Per ball; not authored, carried by copies.
  int 开始时攻击力 = 0;
};
