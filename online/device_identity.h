// The device's secure-settings identifier, as the login reads it.
#pragma once

#include <string>

class DeviceIdentity {
 public:
  /// The setting "deviceId" (content/settings.json, the command line or CV_SETTING_deviceId) when it is set;
  /// otherwise a stable identifier derived from the machine's id with SHA-256 and the game's salt; empty when
  /// the machine has no id.
  static std::string SecureSettingsId();
  /// The derivation from a machine id, for tests.
  static std::string FromMachineId(const std::string& machineId);
};
