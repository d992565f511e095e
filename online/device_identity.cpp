#include "online/device_identity.h"

#include <fstream>

#include "engine/assets/assets.h"
#include "server/sha256.h"

namespace {
// The salt keeps the identifier the game sends unlinkable to the machine id other programs see.
constexpr const char* kSalt = "chroma-volley/device-id/v1:";

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}
}  // namespace

std::string DeviceIdentity::FromMachineId(const std::string& machineId) {
  std::string id = Trim(machineId);
  if (id.empty()) return {};
  // 16 bytes of the digest are plenty for an identifier and keep it the length of a device id.
  return server::Sha256::Hex(server::Sha256::Of(kSalt + id)).substr(0, 32);
}

std::string DeviceIdentity::SecureSettingsId() {
  std::string configured = engine::Settings::String("deviceId", "");
  if (!configured.empty()) return configured;
  // The test programs turn the machine's identity off, so that they never play as this machine's player.
  if (engine::Settings::String("deviceIdFromMachine", "true") == "false") return {};
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(path);
    std::string line;
    if (in && std::getline(in, line)) {
      std::string id = FromMachineId(line);
      if (!id.empty()) return id;
    }
  }
  return {};
}
