#include "sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

// Aims at the centre of the window unit and flips y. With a window of 800x600 and 1600x1200
// pixels, (0, 0) maps to (1, 1199). A window size of zero falls back to scale 1.
Vec2 FromWindow(int x, int y, SDL_Point window, SDL_Point pixels) {
  float sx = window.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(window.x) : 1.f;
  float sy = window.y > 0 ? static_cast<float>(pixels.y) / static_cast<float>(window.y) : 1.f;
  return {(static_cast<float>(x) + 0.5f) * sx,
          static_cast<float>(pixels.y) - (static_cast<float>(y) + 0.5f) * sy};
}

// A window coordinate as an int, whatever the float.
int ToInt(float v) {
  // std::clamp lets NaN through, and casting NaN or an out-of-range float to int is undefined.
  return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -1e6f, 1e6f));
}

}  // namespace

int SdlInput::FingerSlot(SDL_FingerID id, bool allocate) {
  if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
  // Negative, so Handle drops the event, and distinct from the mouse's -1.
  if (!allocate) return -2;
  // The smallest free number, so that pointer ids stay small.
  int slot = 0;
  // With 0 and 2 taken, the next finger gets 1.
  while (std::any_of(fingers_.begin(), fingers_.end(), [slot](const auto& f) { return f.second == slot; }))
    ++slot;
  fingers_[id] = slot;
  return slot;
}

void SdlInput::Handle(const SDL_Event& e, EventSystem& events, SDL_Point window, SDL_Point pixels) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also reports touches as mouse events; without this test a tap would arrive twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouse_ = FromWindow(e.button.x, e.button.y, window, pixels);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        events.PointerDown(-1, mouse_);
      } else {
        events.PointerUp(-1, mouse_);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mouse_ = FromWindow(e.motion.x, e.motion.y, window, pixels);
      // The position is tracked even with no button held, because Scroll needs it, but moves are
      // passed on only during a left-button drag.
      if (e.motion.state & SDL_BUTTON_LMASK) events.PointerMove(-1, mouse_);
      break;
    case SDL_MOUSEWHEEL: {
      // SDL reports flipped wheels with the opposite sign, so this turns them back to the normal
      // direction.
      float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      events.Scroll(mouse_, {e.wheel.preciseX * dir, e.wheel.preciseY * dir});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives touch positions as fractions from the top left: y 0.25 on 1200 pixels becomes
      // 900.
      Vec2 p{e.tfinger.x * static_cast<float>(pixels.x), (1.f - e.tfinger.y) * static_cast<float>(pixels.y)};
      // Only a finger going down may take a number; motion or release of an unknown finger is
      // ignored.
      int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      if (e.type == SDL_FINGERDOWN) {
        events.PointerDown(slot, p);
      } else if (e.type == SDL_FINGERMOTION) {
        events.PointerMove(slot, p);
      } else {
        events.PointerUp(slot, p);
        // Erased after PointerUp has used the slot, which frees the number for a later finger.
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    case SDL_TEXTINPUT:
      events.TextInput(e.text.text);
      break;
    case SDL_TEXTEDITING:
      events.TextEditing(e.edit.text);
      break;
    // Only editing keys are handled here; typed characters arrive through SDL_TEXTINPUT.
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_BACKSPACE) {
        events.Key(KeyCode::Backspace);
      } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
        events.Key(KeyCode::Enter);
      } else if (e.key.keysym.sym == SDLK_ESCAPE) {
        events.Key(KeyCode::Escape);
      }
      break;
    default:
      break;
  }
}

void SdlInput::FollowFocus(EventSystem& events, SDL_Point window, SDL_Point pixels) {
  bool want = events.WantsTextInput();
  if (want == textInput_) return;
  textInput_ = want;
  if (!want) {
    SDL_StopTextInput();
    return;
  }
  if (InputField* field = events.Focused()) {
    if (auto* rt = field->GetGameObject().GetComponent<RectTransform>()) {
      // The candidate window goes under the field, in window coordinates.
      auto c = rt->ScreenCorners();
      // Takes the bounds of all the corners, so a rotated field still gives an upright rectangle.
      float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
      for (Vec2 p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
      }
      float sx = pixels.x > 0 ? static_cast<float>(window.x) / static_cast<float>(pixels.x) : 1.f;
      float sy = pixels.y > 0 ? static_cast<float>(window.y) / static_cast<float>(pixels.y) : 1.f;
      // SDL wants the top edge measured downwards, hence maxY: at 300 of 1200 pixels in a window
      // 600 high, it is (1200 - 300) * 0.5 = 450.
      SDL_Rect r{ToInt(minX * sx), ToInt((static_cast<float>(pixels.y) - maxY) * sy),
                 ToInt((maxX - minX) * sx), ToInt((maxY - minY) * sy)};
      SDL_SetTextInputRect(&r);
    }
  }
  SDL_StartTextInput();
}

}  // namespace engine
