// Layer numbers by name, and masks over them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kDefault = 0;
  /// The layer's number, or -1 for a name the table lacks.
  static int NameToLayer(std::string_view name);
  /// The layer's name, or empty for a number the table lacks.
  static std::string_view LayerToName(int layer);
  /// The mask of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t All() { return 0xFFFFFFFFu; }
  static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
};

}  // namespace engine
