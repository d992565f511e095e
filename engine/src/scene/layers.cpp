#include "engine/scene/layers.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/settings.h"
#include "engine/base/log.h"

namespace engine {

namespace {
// One name per layer number; empty for a number without a layer. Names never change once set, so the views
// LayerToName returns stay valid.
struct LayerTable {
  std::array<std::string, 32> names;
  LayerTable() {
    names[LayerMask::kDefault] = "Default";
    names[LayerMask::kUI] = "UI";
  }
};

LayerTable& Table() {
  static LayerTable table;
  return table;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& names = Table().names;
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    if (names[i] == name) return i;
  }
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Table().names[layer];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto name : names) mask |= Bit(NameToLayer(name));
  return mask;
}

bool LayerMask::Define(std::string_view name, int layer) {
  const std::string quoted = "'" + std::string(name) + "'";
  if (name.empty()) {
    Log::Error("layers: a layer needs a name (number " + std::to_string(layer) + ")");
    return false;
  }
  if (layer < 0 || layer >= 32) {
    Log::Error("layers: " + quoted + " cannot be layer " + std::to_string(layer) +
               ": layers run from 0 to 31");
    return false;
  }
  auto& names = Table().names;
  if (names[layer] == name) return true;
  if (!names[layer].empty()) {
    Log::Error("layers: " + quoted + " cannot be layer " + std::to_string(layer) + ": it is '" +
               names[layer] + "'");
    return false;
  }
  if (int existing = NameToLayer(name); existing >= 0) {
    Log::Error("layers: " + quoted + " is layer " + std::to_string(existing) + " already");
    return false;
  }
  names[layer] = std::string(name);
  return true;
}

void LayerMask::Reset() {
  Table() = LayerTable();
}

void LayerMask::DefineFromSettings() {
  const Json& settings = Settings::All();
  auto it = settings.find("layers");
  if (it == settings.end()) return;
  if (!it->is_object()) {
    Log::Error(
        "settings: \"layers\" is not an object of layer numbers by name; only the engine's layers exist");
    return;
  }
  for (auto entry = it->begin(); entry != it->end(); ++entry) {
    if (!entry->is_number_integer()) {
      Log::Error("settings: layer '" + entry.key() + "' is not a whole number; it is left out");
      continue;
    }
    int layer = -1;
    if (entry->is_number_unsigned()) {
      if (uint64_t u = entry->get<uint64_t>(); u < 32) layer = static_cast<int>(u);
    } else if (int64_t v = entry->get<int64_t>(); v >= 0 && v < 32) {
      layer = static_cast<int>(v);
    }
    if (layer < 0) {
      Log::Error("settings: layer '" + entry.key() + "' is " + entry->dump() + ": layers run from 0 to 31");
      continue;
    }
    Define(entry.key(), layer);
  }
}

}  // namespace engine
