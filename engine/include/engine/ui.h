// The user-interface toolkit: rectangles on a canvas, images, text, masks, scroll views, input fields.
// The canvas has a reference resolution of 1080 x 1920 and is scaled to the window.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/render.h"

namespace engine {

/// A UI object's rectangle relative to its parent's: anchors and pivot in 0..1, size and position in canvas
/// units. The anchored position is the transform's local position (x, y).
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
};

/// The root of a UI tree.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  int sortingOrder = 0;
};

/// Anything the UI draws; the topmost raycast target under the pointer receives its events.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// The drawn share of a filled image, 0 to 1.
  float fillAmount = 1.f;
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  /// Understands "<br>" and "<size=N>" ... "</size>" (N absolute, or relative with a sign).
  bool richText = true;
};

}  // namespace engine
