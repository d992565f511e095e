// One frame as the renderer backend draws it: triangle meshes in screen pixels (origin bottom left), grouped
// under rectangular clips and mask layers. The frame builder makes it from the scene; the SDL backend draws
// it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/render.h"
#include "shape_mask.h"

namespace engine {

struct DrawVertex {
  Vec2 position;  // screen pixels, origin bottom left
  Color32 color;
  Vec2 uv;  // texture coordinates, origin top left
};

struct TextureRef {
  /// Shape: a built-in shape's coverage mask (white), its uv spanning the mask.
  enum class Kind { None, Sprite, Text, Shape };
  Kind kind = Kind::None;
  std::shared_ptr<const Sprite> sprite;
  /// The sprite's alpha in white (a mask's shape).
  bool silhouette = false;
  std::string text;  // a run of text, rendered white
  int pixelSize = 0;
  ShapeMaskKey mask;
};

struct DrawMesh {
  TextureRef texture;
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
};

struct DrawNode;

/// Screen box: min x, min y, max x, max y.
using ScreenBox = std::array<float, 4>;

/// Children drawn only inside an axis-aligned screen rectangle.
struct DrawClip {
  ScreenBox box;
  std::vector<DrawNode> children;
};

/// Children drawn only inside (or, outside = true, only outside) the coverage of the shape meshes.
struct DrawLayer {
  std::vector<DrawMesh> shape;
  bool outside = false;
  ScreenBox box;  // where the layer can draw anything
  std::vector<DrawNode> children;
};

struct DrawNode {
  std::variant<DrawMesh, DrawClip, DrawLayer> item;
};

struct DrawList {
  int width = 0;
  int height = 0;
  Color clear = Color::Black();
  std::vector<DrawNode> nodes;
};

}  // namespace engine
