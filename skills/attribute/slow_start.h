// 缓蓄迅驰: cuts the speed by 减速百分比 % (keeping at least 1), then starts a speed-up loop bound to the
// ball that raises it by 每秒增速百分比 % (at least 1) on every tenth pass, one pass per 100 ms wait. Built
// for 生成时触发: each firing starts a loop of its own.
#pragma once

#include "engine/scene/object.h"
#include "engine/loop/task.h"
#include "skills/skill_data_of.h"
#include "skills/skill_of.h"

/// The slow start of 缓蓄迅驰 and its raise about once a second.
class 缓蓄迅驰Data : public SkillDataOf<缓蓄迅驰Data> {
 public:
  /// Speed cut in percent when the skill fires; merged sums stay 0 or more.
  int 减速百分比 = 0;
  /// Speed raise in percent at every tenth pass of the speed-up loop.
  int 每秒增速百分比 = 0;

  void Merge(const 缓蓄迅驰Data& b);
};

class 缓蓄迅驰 : public SkillOf<缓蓄迅驰, 缓蓄迅驰Data> {
 public:
  static constexpr BuiltFor kBuiltFor = {
      kAnyTiming & ~TimingBit(技能触发时机::刷新时触发),
      "every frame would start one more speed-up loop for the rest of the flight"};

  缓蓄迅驰Data _缓蓄迅驰Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;

 private:
  /// The speed-up loop: while the ball object lives and is active, one pass per 100 ms; every tenth
  /// pass raises the speed by i % (at least 1). Holds the ball by handle, not the skill: the skill
  /// object goes with the ball's next flight, the loop goes on while the ball object lives.
  static engine::Task 加速(engine::Handle<小球> _小球, int i);
};
