#include "skills/skill_data.h"

#include "engine/serialize/serialize.h"

// Abstract: registered so that fields of type std::shared_ptr<SkillData> read a concrete "$type".
CV_CLASS(SkillData, void) {}
