// Pointer events of the UI: the topmost raycast target under the pointer receives them, in step 1 of a frame.
//
// A handler is found on the object hit or on its nearest ancestor that has one (each kind of event looks for
// its own interface); every component of that object that implements the interface receives the event.
// Pointer up goes to the object that received the pointer down; a click follows when the pointer is released
// over the same click handler it was pressed on and no drag of another object began in between. A drag begins
// once the pointer has moved EventSystem::dragThreshold pixels from where it was pressed; the move that
// begins it also delivers the first drag.
#pragma once

#include "engine/base/math.h"

namespace engine {

struct PointerEventData {
  /// The pointer position in screen pixels, origin bottom left.
  Vec2 position;
  /// The movement since the previous event of this pointer, in screen pixels.
  Vec2 delta;
  /// -1 for the mouse, 0 and up for touches.
  int pointerId = 0;
  /// Where the pointer went down.
  Vec2 pressPosition;
  /// For scroll events: the wheel movement (y up).
  Vec2 scrollDelta;
  bool dragging = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};
/// The mouse wheel over the object.
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& e) = 0;
};

}  // namespace engine
