// The UI in drawing order: root canvases by sorting order, each tree in pre-order, with the masks in effect.
// Drawing and raycasting both walk it, so what is on top is what receives the pointer.
#pragma once

#include <vector>

#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "rect_layout.h"

namespace engine {

struct MaskScope {
  Mask* mask;
  Graphic* shape;  // the graphic on the mask's object
  UiFrame frame;
};

class UiWalk {
 public:
  class Visitor {
   public:
    virtual ~Visitor() = default;
    /// A graphic to draw, with the masks around it, outermost first.
    virtual void OnGraphic(Graphic& graphic, const UiFrame& frame, const std::vector<MaskScope>& masks) = 0;
    /// A mask begins, after its own graphic was visited; its children follow until OnExitMask.
    virtual void OnEnterMask(const MaskScope&) {}
    virtual void OnExitMask(const MaskScope&) {}
  };

  /// Root canvases on active objects, by sorting order, then creation.
  static std::vector<Canvas*> RootCanvases(const Scene& scene);
  static void Walk(const Scene& scene, int screenWidth, int screenHeight, Visitor& visitor);
  /// The graphic draws inside or outside its innermost mask; true when it draws outside it.
  static bool Outside(const Graphic& graphic, const std::vector<MaskScope>& masks) {
    return !masks.empty() && graphic.DrawsOutsideMask();
  }
};

}  // namespace engine
