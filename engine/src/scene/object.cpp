#include "engine/scene/object.h"

namespace engine {

Object::~Object() { life_->alive = false; }

}  // namespace engine
