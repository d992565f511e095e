// Where UI rectangles lie: anchors, pivots, sizes and list layouts resolved into a map to screen pixels.
// Computed from the scene whenever asked; nothing is stored or written.
#pragma once

#include <array>
#include <optional>

#include "engine/scene/game_object.h"
#include "engine/ui/ui.h"
#include "render/affine2.h"

namespace engine {

/// A UI element's rectangle in its local units (origin at its pivot) and the map from those units to screen
/// pixels (origin bottom left).
struct UiFrame {
  Affine2 toScreen;
  Vec2 min;
  Vec2 size;

  Vec2 Max() const { return min + size; }
  /// Bottom left, top left, top right, bottom right, on the screen.
  std::array<Vec2, 4> ScreenCorners() const;
  bool Contains(Vec2 screenPoint) const;
  /// The axis-aligned screen box around the rectangle: min x, min y, max x, max y.
  std::array<float, 4> ScreenBounds() const;
};

class RectLayout {
 public:
  /// The outermost canvas at or above the object, or nullptr outside any canvas.
  static Canvas* RootCanvas(const GameObject& object);
  /// The frame of a root canvas: the whole screen in canvas units.
  static UiFrame CanvasFrame(const Canvas& canvas, int screenWidth, int screenHeight);
  /// The frame of a child from its parent's frame (the parent's list layout, if any, places it).
  static UiFrame ChildFrame(const UiFrame& parentFrame, const GameObject& parent, const GameObject& child);
  /// The frame of an object inside a canvas, on the current screen; nullopt outside a canvas.
  static std::optional<UiFrame> FrameOf(const GameObject& object);
  /// The height a list layout gives a child.
  static float PreferredHeight(const GameObject& object);
  /// The width a horizontal list layout gives a child.
  static float PreferredWidth(const GameObject& object);
  /// The length the children of a list take along its stacking direction.
  static float ListContentHeight(const ListLayout& layout);
};

}  // namespace engine
