// The shapes a physics proxy can take, in world units with y up and angles in degrees.
#pragma once

#include "engine/base/math.h"

namespace engine::physics {

/// A box `size` wide and high; its centre lies `offset` from `position` in the frame turned by `angle`
/// (degrees, counter-clockwise), the way a collider's offset turns with its object. Negative sizes (from a
/// mirroring scale) count by their magnitude.
struct Box {
  Vec2 position;
  Vec2 size{1, 1};
  Vec2 offset;
  float angle = 0;
};

/// A circle of `radius`; its centre lies `offset` from `position` in the frame turned by `angle` (degrees,
/// counter-clockwise). A negative radius counts by its magnitude.
struct Circle {
  Vec2 position;
  float radius = 0.5f;
  Vec2 offset;
  float angle = 0;
};

}  // namespace engine::physics
