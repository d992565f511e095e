// 众星捧月: a ball that fires it while no other ball lives gains 增伤百分比 % attack; while another lives it
// loses 减伤百分比 % (keeping at least 1). Built for 生成时触发: the first ball of a volley gets the raise.
#pragma once

#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The raise of a ball that flies alone at its spawn and the cut of the others.
class 众星捧月Data : public SkillDataOf<众星捧月Data> {
 public:
  /// Attack raise in percent for a ball that spawns while no other ball lives.
  int 增伤百分比 = 0;
  /// Attack cut in percent for a ball that spawns while another lives; merged sums stay 0 or more.
  int 减伤百分比 = 0;

  void Merge(const 众星捧月Data& b);
};

class 众星捧月 : public SkillOf<众星捧月, 众星捧月Data> {
 public:
  static constexpr BuiltFor kBuiltFor = {kAnyTiming};

  众星捧月Data _众星捧月Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};
