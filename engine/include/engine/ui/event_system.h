// The UI event system of the running engine: pointer and text input queued by the platform (or a test) and
// dispatched at step 1 of the next frame, raycasts against the UI, and the focused input field.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/input.h"
#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace engine {

class GameObject;
class InputField;

enum class KeyCode { Backspace, Enter, Escape };

class EventSystem {
 public:
  /// The event system of the running engine, made on first use.
  static EventSystem& Current();

  // Input, in screen pixels with the origin bottom left; dispatched at step 1 of the next frame, in order.
  void PointerDown(int pointerId, Vec2 position);
  void PointerMove(int pointerId, Vec2 position);
  void PointerUp(int pointerId, Vec2 position);
  void Scroll(Vec2 position, Vec2 delta);
  /// Typed text (UTF-8) for the focused input field.
  void TextInput(std::string utf8);
  /// The text an input method is composing, shown after the field's text until it is committed.
  void TextEditing(std::string composition);
  void Key(KeyCode key);

  /// The objects of raycast targets under the point, topmost first (the order they are drawn, reversed).
  std::vector<GameObject*> RaycastAll(Vec2 screenPosition) const;
  /// The topmost raycast target's object under the point, or nullptr.
  GameObject* RaycastTop(Vec2 screenPosition) const;

  /// The field that receives typed text, or nullptr.
  InputField* Focused() const;
  /// Moves the focus; the field that loses it ends its edit.
  void SetFocus(InputField* field);
  /// A field is focused: the platform turns on its text input (and the on-screen keyboard).
  bool WantsTextInput() const { return Focused() != nullptr; }

  /// How far (in pixels) a pressed pointer moves before a drag begins.
  float dragThreshold = 10;

  /// Dispatches what is queued (the engine calls it at step 1).
  void Dispatch();

  EventSystem() = default;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

 private:
  struct Queued {
    enum class Kind { Down, Move, Up, Scroll, Text, Editing, Key } kind;
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;
    std::string text;
    KeyCode key = KeyCode::Enter;
  };
  struct Pointer {
    Handle<GameObject> press;  // received pointer down; receives pointer up
    Handle<GameObject> click;  // the click handler pressed on
    Handle<GameObject> drag;   // the drag handler pressed on
    Vec2 pressPosition;
    Vec2 last;
    bool dragging = false;
    bool eligibleForClick = true;
  };

  void OnDown(const Queued& q);
  void OnMove(const Queued& q);
  void OnUp(const Queued& q);
  void OnScroll(const Queued& q);

  std::deque<Queued> queue_;
  std::map<int, Pointer> pointers_;
  Handle<InputField> focused_;
};

}  // namespace engine
