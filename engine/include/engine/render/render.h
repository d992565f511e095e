// World-space drawing: the camera, sprites, lines and text. Drawing only reads these; game code writes them.
//
// The main camera looks down the z axis at its (x, y) position: the visible height is 2 * orthographicSize
// world units, the width follows the screen's aspect, y is up. Its rotation is not used. World renderers draw
// first, by sortingOrder and then creation order, then the UI canvases over them (ui.h). Colour channels
// above 1 draw as 1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {

/// An image: decoded RGBA pixels, or a built-in shape drawn by the renderer ("builtin:circle" fills the
/// ellipse inside the drawn rectangle, "builtin:rounded-square" the rectangle with corners rounded by a fifth
/// of its shorter side); shapes are drawn with smooth edges at any size.
class Sprite : public Asset {
 public:
  enum class Shape { Image, Circle, RoundedSquare };
  Shape shape = Shape::Image;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
};

/// The orthographic camera of the playfield; the first one that wakes is the main camera.
class Camera : public Component {
 public:
  /// Half the visible height in world units.
  float orthographicSize = 5.f;
  Color backgroundColor{0.08f, 0.08f, 0.12f, 1};
  static Camera* Main();

  /// Screen pixels per world unit on the current screen.
  float PixelsPerUnit() const;
  /// The screen point (pixels, origin bottom left) where a world point is drawn.
  Vec2 WorldToScreenPoint(Vec3 world) const;
  /// The world point (z = 0) drawn at a screen point.
  Vec3 ScreenToWorldPoint(Vec2 screen) const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  /// The drawn size in world units before the transform's scale.
  Vec2 size{1, 1};
  int sortingOrder = 0;
};

/// A polyline through world-space points, width in world units, with mitred joins.
class LineRenderer : public Component {
 public:
  void SetPositions(const std::vector<Vec3>& points) { positions = points; }
  size_t PositionCount() const { return positions.size(); }
  Vec3 GetPosition(size_t i) const { return positions.at(i); }

  std::vector<Vec3> positions;
  float width = 0.05f;
  Color color = Color::White();
  int sortingOrder = 10;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// Text drawn in world space, placed on its object by its anchor (a label over a sprite); rich text as in
/// ui.h.
class TextMesh : public Component {
 public:
  std::string text;
  /// The height of a line in world units.
  float characterSize = 0.4f;
  Color color = Color::White();
  TextAnchor anchor = TextAnchor::MiddleCenter;
  int sortingOrder = 20;
};

}  // namespace engine
