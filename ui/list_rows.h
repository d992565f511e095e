// ListRows: the rows of a list screen, reused in child order and copied from a template when more are needed.
#pragma once

#include <cstddef>

#include "engine/scene/game_object.h"

class ListRows {
 public:
  ListRows() = delete;
  /// Row i: the root's child i when the root has more than i children, else a new copy of the template made
  /// as the root's last child; nullptr when a copy is needed and there is no template.
  static engine::GameObject* At(engine::Transform& root, const engine::GameObject* item, size_t i);
};
