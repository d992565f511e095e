#include "skills/skill_base.h"

#include "engine/serialize/serialize.h"

方块* SkillBase::StruckCube(const SkillArgs& list) {
  if (list.empty()) return nullptr;
  if (auto* cube = std::any_cast<方块*>(&list[0])) return *cube;
  return nullptr;
}

std::optional<engine::Vec2> SkillBase::DirectionBefore(const SkillArgs& list) {
  if (list.size() < 2) return std::nullopt;
  if (auto* direction = std::any_cast<engine::Vec2>(&list[1])) return *direction;
  return std::nullopt;
}

// Abstract: concrete skills register with CV_CLASS(Name, SkillBase) and inherit the timing field.
CV_CLASS(SkillBase, void) {
  f.Field("技能触发时机", &SkillBase::技能触发时机);
}
