// Turns the scene into a draw list: the world through the main camera by sorting order, then the UI canvases
// in hierarchy order with their masks. It only reads the scene.
#pragma once

#include "draw_list.h"
#include "engine/scene/scene.h"
#include "text/font_metrics.h"

namespace engine {

class FrameBuilder {
 public:
  /// font may be nullptr or unavailable: text is then left out.
  explicit FrameBuilder(FontMetrics* font) : font_(font) {}
  DrawList Build(const Scene& scene, int width, int height);

 private:
  void BuildWorld(const Scene& scene, DrawList& out);
  void BuildUi(const Scene& scene, DrawList& out);
  FontMetrics* font_;
};

}  // namespace engine
