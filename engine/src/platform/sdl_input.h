// SDL's mouse, touch, keyboard and text events turned into the UI event system's input, in screen pixels
// with the origin bottom left.
#pragma once

#include <SDL.h>

#include <map>

#include "engine/ui/event_system.h"

namespace engine {

class SdlInput {
 public:
  /// Passes one event on; window is the window size, pixels the drawable size.
  void Handle(const SDL_Event& e, EventSystem& events, SDL_Point window, SDL_Point pixels);
  /// Starts or stops the platform's text input to follow the focused field (and places the input method's
  /// candidate window at it).
  void FollowFocus(EventSystem& events, SDL_Point window, SDL_Point pixels);

 private:
  int FingerSlot(SDL_FingerID id, bool allocate);
  std::map<SDL_FingerID, int> fingers_;
  Vec2 mouse_;
  bool textInput_ = false;
};

}  // namespace engine
