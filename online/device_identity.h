// The device's secure-settings identifier, as the login reads it.
#pragma once

#include <string>

class DeviceIdentity {
 public:
  /// The setting "deviceId" (content/settings.json, --device-id, or CV_SETTING_deviceId) when it is set;
  /// otherwise, unless the setting "deviceIdFromMachine" is "false", a stable identifier derived from the
  /// machine's id with SHA-256 and the game's salt; empty when there is none (a device without an identifier,
  /// which sends no login).
  static std::string SecureSettingsId();
  /// The derivation from a machine id, for tests.
  static std::string FromMachineId(const std::string& machineId);
};
