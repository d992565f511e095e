// SoundType: the kinds of sound the game plays.
#pragma once

#include <cstdint>

enum class SoundType : int32_t {
  None = 0,
  /// A ball hits a wall or a block.
  撞击 = 1,
  /// A user-interface click.
  UI点击 = 2
};
