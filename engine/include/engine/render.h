// World-space drawing: the camera, sprites, lines and text. Drawing only reads these; game code writes them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/serialize.h"

namespace engine {

/// An image: decoded RGBA pixels, or a built-in shape drawn by the renderer.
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

/// A polyline through world-space points.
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

/// Text drawn in world space, centred on its object (a block's life).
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
