// Layer numbers by name, and masks over them. The engine's own layers are "Default" (0) and "UI" (5); a game
// names its layers under "layers" in its settings ({"layers": {"Ground": 8}}), which the engine reads when it
// boots.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kUI = 5;
  /// The layer's number, or -1 for a name the table lacks.
  static int NameToLayer(std::string_view name);
  /// The layer's name, or empty for a number the table lacks.
  static std::string_view LayerToName(int layer);
  /// The mask of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t All() { return 0xFFFFFFFFu; }
  static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

  /// Names a layer for the rest of the run. Naming it again the same way is accepted; false after one error
  /// line when the number lies outside 0 to 31, the name is empty, or the name or the number is taken.
  static bool Define(std::string_view name, int layer);
  /// Defines the layers that the settings name under "layers"; a bad entry is one error line and is left out.
  static void DefineFromSettings();
  /// Forgets every layer but the engine's own (tests).
  static void Reset();
};

}  // namespace engine
