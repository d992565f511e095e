// 众星捧月Data: the raise of a ball that flies alone at its spawn and the cut of the others.
#pragma once

#include "skills/skill_data.h"

class 众星捧月Data : public SkillData {
 public:
  /// Attack raise in percent for a ball that spawns while no other ball lives.
  int 增伤百分比 = 0;
  /// Attack cut in percent for a ball that spawns while another lives; merged sums stay 0 or more.
  int 减伤百分比 = 0;

  void Add(const SkillData& b) override;
};
