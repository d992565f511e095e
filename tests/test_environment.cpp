// Linked into every test program. Tests run as a device without an identifier and keep the embedded backend
// in memory: a test that wakes the online service without choosing a device never logs in as this machine's
// player, and no test touches the player's own backend database. A test that wants a login sets "deviceId".
// Scenes that tests build carry the game's layers, which the game defines from its settings when it boots.
#include <cstdlib>

#include "engine/scene/layers.h"

namespace {
// Values already in the environment win, so a run can still point the tests elsewhere.
[[maybe_unused]] const bool kIsolated = [] {
  ::setenv("CV_SETTING_deviceIdFromMachine", "false", /*overwrite=*/0);
  ::setenv("CV_SETTING_backend_database", ":memory:", /*overwrite=*/0);
  engine::LayerMask::DefineFromSettings();
  return true;
}();
}  // namespace
