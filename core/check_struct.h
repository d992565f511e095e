// CheckStruct: an achievement colour's entry in the lookup by colour.
#pragma once

struct CheckStruct {
  /// The colour's position in the achievement table.
  int Index = 0;
  /// The player has unlocked it.
  bool BUnLock = false;
};
