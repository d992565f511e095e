// The user-interface toolkit: rectangles on a canvas, images, text, masks, scroll views, list layouts and
// input fields.
//
// Canvas units: a canvas has a reference resolution (1080 x 1920) and is scaled uniformly to the screen by
// s = min(screen width / reference width, screen height / reference height), so the whole reference rectangle
// always fits; the canvas then measures (screen width / s) x (screen height / s) units, one side equal to the
// reference and the other at least as long. A 540 x 960 window gives s = 0.5 and a canvas of exactly 1080 x
// 1920.
//
// Drawing order: canvases by sortingOrder, then creation; inside a canvas the hierarchy in pre-order (parent
// before children, children in sibling order). Later drawn is on top, and the topmost raycast target under
// the pointer receives its events (input.h). Objects inactive in the hierarchy neither draw nor receive
// events.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/base/math.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/ui/input.h"

namespace engine {

/// A UI object's rectangle relative to its parent's: anchors and pivot in 0..1, size and position in canvas
/// units. The anchored position is the transform's local position (x, y): the pivot's offset from the anchor
/// point (the point between the anchors that the pivot names). Size = (anchorMax - anchorMin) * parent size +
/// sizeDelta. Rotation and scale of the transform turn and scale the rectangle about its pivot. An object of
/// a UI tree without a RectTransform takes its parent's rectangle, moved by its local position.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);

  /// The laid-out size in canvas units (list layouts and fitted heights applied); zero outside a canvas.
  Vec2 RectSize() const;
  /// The corners on the screen in pixels (origin bottom left): bottom left, top left, top right, bottom
  /// right.
  std::array<Vec2, 4> ScreenCorners() const;
  /// The screen point (pixels, origin bottom left) lies inside the rectangle.
  bool ContainsScreenPoint(Vec2 screenPoint) const;
};

/// The root of a UI tree, drawn over the world in screen space.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  int sortingOrder = 0;

  /// Screen pixels per canvas unit on the current screen.
  float ScaleFactor() const;
  /// The canvas size in canvas units on the current screen.
  Vec2 Size() const;
  /// The scaling rule: min(width / reference x, height / reference y); 1 for a degenerate reference or
  /// screen.
  static float ScaleFor(Vec2 referenceResolution, int screenWidth, int screenHeight);
};

/// Anything the UI draws; the topmost raycast target under the pointer receives its events.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  /// True for a graphic that draws only outside the shape of the nearest enclosing Mask (and receives the
  /// pointer only there); the default draws only inside it.
  virtual bool DrawsOutsideMask() const { return false; }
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
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom,
  /// 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  /// The direction a radial fill sweeps.
  bool fillClockwise = true;
};

/// What a text does with lines that do not fit its rectangle.
enum class TextOverflow {
  /// They draw beyond the rectangle.
  Visible,
  /// The lines below the rectangle are dropped and the last line shown is cut to the width, ending in "…".
  Ellipsis
};

/// How a text lies in its rectangle on the current screen, as it is drawn.
struct TextFit {
  /// False when there is nothing to lay out: no canvas above the text, or no font.
  bool laidOut = false;
  /// The size the text is drawn at, in canvas units: fontSize unless best fit shrank it.
  int fontSize = 0;
  /// The smallest size of any of its runs in canvas units (size tags make parts smaller).
  float smallestSize = 0;
  int lineCount = 0;
  /// The laid-out lines reach beyond the rectangle.
  bool overflows = false;
  /// Lines or characters were dropped and "…" ends the last line.
  bool ellipsized = false;
  /// A word wider than the rectangle was broken between its letters (best fit avoids it while it can).
  bool brokenWord = false;
  /// The text as drawn, its lines joined by "\n".
  std::string shown;
  /// The box around the drawn lines on the screen in pixels (origin bottom left): min x, min y, max x, max y.
  std::array<float, 4> screenBounds{};
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  /// Understands "<br>" and "<size=N>" ... "</size>" (N absolute, or relative with a sign), and
  /// "<color=#RRGGBB>" ... "</color>"; other tags stay as text. "\n" always breaks the line.
  bool richText = true;
  /// Lines wrap at the rectangle's width (between words, or between any two characters of Chinese,
  /// Japanese and Korean); what happens to lines beyond the rectangle's height is the overflow's choice.
  bool wrap = true;
  /// The text shrinks in whole steps from fontSize until its lines fit the rectangle without breaking a
  /// word between its letters, but never so far that any of its runs would be smaller than minFontSize.
  bool bestFit = false;
  int minFontSize = 24;
  TextOverflow overflow = TextOverflow::Visible;

  /// Lays the text out as it is drawn on the current screen and tells how it fits its rectangle.
  TextFit Fit() const;
};

/// Clips the drawing of its object's children to the shape of its object's graphic (an image's sprite, a
/// built-in shape, or the whole rectangle when the image has no sprite); pointer events on those children
/// count only inside the mask's rectangle. The colour of the graphic does not matter to the shape.
class Mask : public Component {
 public:
  /// Whether the graphic that gives the shape is itself drawn.
  bool showMaskGraphic = true;
};

/// Stacks its object's children from the top (or, horizontal, from the left), in child order, leaving hidden
/// (inactive) children out. It places the children when the rectangles are computed (their own anchors and
/// positions are not used and not written). Stacked from the top, each child gets the full inner width (or
/// keeps its own width), its own height (sizeDelta.y, or its fitted height when it is a list itself),
/// left-aligned; stacked from the left, its own width and the full inner height (or its own height),
/// top-aligned.
class ListLayout : public Component {
 public:
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  float spacing = 0;
  /// Children take the full inner size across the stacking direction: the width, or the height of a
  /// horizontal list.
  bool controlChildWidth = true;
  /// The object's own length along the stacking direction (its height, or its width when horizontal)
  /// becomes the children's total, when its anchors do not stretch it that way.
  bool fitHeight = true;
  bool horizontal = false;

  /// The length the children take along the stacking direction, with padding and spacing, in canvas units.
  float ContentHeight() const;
};

/// A vertical (and optionally horizontal) scroll view: dragging or the mouse wheel moves the content inside
/// the viewport, clamped to its ends.
class ScrollRect : public Component, public IDragHandler, public IScrollHandler {
 public:
  Handle<RectTransform> content;
  /// The visible window; empty: the scroll view's own rectangle.
  Handle<RectTransform> viewport;
  bool vertical = true;
  bool horizontal = false;
  /// Canvas units per wheel step.
  float scrollSensitivity = 60;

  /// 1 with the content's top at the viewport's top, 0 with its bottom at the viewport's bottom; 1 when the
  /// content is not taller than the viewport.
  float VerticalNormalizedPosition() const;
  /// Moves the content to the position (clamped to 0..1).
  void SetVerticalNormalizedPosition(float position);

  void OnDrag(const PointerEventData& e) override;
  void OnScroll(const PointerEventData& e) override;

 protected:
  void Update() override;

 private:
  RectTransform* Viewport() const;
  // Moves the content by a screen-pixel vector along the scrolling axes, then clamps it.
  void MoveContent(Vec2 screenDelta);
  void Clamp();
};

/// A one-line text field: a click focuses it, typing goes through the platform's text input (any language,
/// input methods included), Backspace removes the last character, Enter or Escape or a press anywhere else
/// ends the edit, which invokes onEndEdit with the text.
class InputField : public Component, public IPointerClickHandler {
 public:
  /// The label that shows the text (rich text is switched off on it).
  Handle<Text> textComponent;
  /// Shown while the field is empty.
  Handle<GameObject> placeholder;
  std::string text;
  /// The most characters (code points) the field takes; 0 for no limit.
  int characterLimit = 0;
  StringEvent onEndEdit;
  StringEvent onValueChanged;

  const std::string& GetText() const { return text; }
  /// Sets the text (cut to the limit) and shows it; onValueChanged runs when it changed, onEndEdit does not.
  void SetText(const std::string& value);
  bool IsFocused() const;
  /// Takes the focus (the field that had it ends its edit).
  void Focus();
  /// Ends the edit: loses the focus and invokes onEndEdit with the text; nothing when not focused.
  void EndEdit();
  /// The input method's text being composed, shown after the text.
  const std::string& Composition() const { return composition_; }

  void OnPointerClick(const PointerEventData& e) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  friend class EventSystem;
  void Insert(const std::string& utf8);
  void Backspace();
  void SetComposition(std::string composition);
  void Refresh();
  std::string composition_;
};

}  // namespace engine
