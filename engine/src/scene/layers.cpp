#include "engine/scene/layers.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<std::string_view, int>, 5> kLayers{{
    {"Default", 0},
    {"UI", 5},
    {"Wall", 8},
    {"Cube", 9},
    {"InPool", 10},
}};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  for (auto& [n, v] : kLayers) {
    if (n == name) return v;
  }
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
  for (auto& [n, v] : kLayers) {
    if (v == layer) return n;
  }
  return {};
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto name : names) mask |= Bit(NameToLayer(name));
  return mask;
}

}  // namespace engine
