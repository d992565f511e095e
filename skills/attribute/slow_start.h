// 缓蓄迅驰: cuts the speed by 减速百分比 % (keeping at least 1), then starts a speed-up loop bound to the
// ball that raises it by 每秒增速百分比 % (at least 1) on every tenth pass, one pass per 100 ms wait. Built
// for 生成时触发: each firing starts a loop of its own.
#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "skills/attribute/slow_start_data.h"
#include "skills/skill_base.h"

class 缓蓄迅驰 : public SkillBase {
 public:
  缓蓄迅驰Data _缓蓄迅驰Data;

  void SkillBody(小球* _小球, const SkillArgs& list) override;

 private:
  /// The speed-up loop: while the ball object lives and is active, one pass per 100 ms; every tenth
  /// pass raises the speed by i % (at least 1). Holds the ball by handle, not the skill: the skill
  /// object goes with the ball's next flight, the loop goes on while the ball object lives.
  static engine::Task 加速(engine::Handle<小球> _小球, int i);
};
