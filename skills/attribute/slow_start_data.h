// 缓蓄迅驰Data: the slow start of 缓蓄迅驰 and its raise about once a second.
#pragma once

#include "skills/skill_data.h"

class 缓蓄迅驰Data : public SkillData {
 public:
  /// Speed cut in percent when the skill fires; merged sums stay 0 or more.
  int 减速百分比 = 0;
  /// Speed raise in percent at every tenth pass of the speed-up loop.
  int 每秒增速百分比 = 0;

  void Add(const SkillData& b) override;
};
