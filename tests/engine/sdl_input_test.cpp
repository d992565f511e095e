// The window's input translation: SDL's mouse, touch, text and key events, synthesised here, become the UI
// event system's input in screen pixels with the origin bottom left, on a window drawn at twice its size in
// pixels (as on a high-density screen).
#include "platform/sdl_input.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input.h"
#include "tests/engine/ui_test_scene.h"

using namespace engine;
using namespace engine::testing;

namespace {

struct Received {
  std::string kind;
  int pointerId;
  Vec2 position;
  bool operator==(const Received& o) const {
    return kind == o.kind && pointerId == o.pointerId && Distance(position, o.position) < 0.01f;
  }
};

void PrintTo(const Received& r, std::ostream* os) {
  *os << r.kind << "(" << r.pointerId << ", " << r.position.x << ", " << r.position.y << ")";
}

// A full-screen target that writes down what reaches it.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IBeginDragHandler,
                 public IDragHandler {
 public:
  std::vector<Received> got;
  void OnPointerDown(const PointerEventData& e) override { got.push_back({"down", e.pointerId, e.position}); }
  void OnPointerUp(const PointerEventData& e) override { got.push_back({"up", e.pointerId, e.position}); }
  void OnBeginDrag(const PointerEventData& e) override { got.push_back({"begin", e.pointerId, e.position}); }
  void OnDrag(const PointerEventData& e) override { got.push_back({"drag", e.pointerId, e.position}); }
};

// The window is 540 x 960 and draws 1080 x 1920 pixels.
constexpr SDL_Point kWindow{540, 960};
constexpr SDL_Point kPixels{1080, 1920};

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 state, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.state = state;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// A touch at a fraction of the window, measured from its top left as SDL gives it.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event TextTyped(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

SDL_Event KeyDown(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

struct InputCase {
  const char* name;
  std::vector<SDL_Event> events;
  std::vector<Received> expected;
};

void PrintTo(const InputCase& c, std::ostream* os) {
  *os << c.name;
}

class SdlInputTest : public ::testing::TestWithParam<InputCase> {
 protected:
  SdlInputTest() {
    GameObject* canvas = MakeCanvas(h.GetScene());
    GameObject* target = MakeImage(h.GetScene(), "Target", canvas, {{0, 0}, {1, 1}, {0, 0}});
    recorder = target->AddComponent<Recorder>();
  }

  Harness h;
  Recorder* recorder = nullptr;
  SdlInput input;
};

TEST_P(SdlInputTest, EventsReachTheUiAtTheirScreenPixels) {
  for (const SDL_Event& e : GetParam().events) input.Handle(e, EventSystem::Current(), kWindow, kPixels);
  h.Step(1);
  EXPECT_THAT(recorder->got, ::testing::ElementsAreArray(GetParam().expected));
}

// Pixel centres: window x 100 covers pixels 200..201, so the pointer is at 201; window y 200 counted from the
// top is pixel row 400..401 from the top, 1519 from the bottom.
INSTANTIATE_TEST_SUITE_P(
    Sdl, SdlInputTest,
    ::testing::Values(
        InputCase{"MousePressAndRelease",
                  {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), MouseButton(SDL_MOUSEBUTTONUP, 100, 200)},
                  {{"down", -1, {201, 1519}}, {"up", -1, {201, 1519}}}},
        InputCase{"MouseDragWithTheLeftButtonHeld",
                  {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), MouseMotion(120, 200, SDL_BUTTON_LMASK),
                   MouseButton(SDL_MOUSEBUTTONUP, 120, 200)},
                  {{"down", -1, {201, 1519}},
                   {"begin", -1, {241, 1519}},
                   {"drag", -1, {241, 1519}},
                   {"up", -1, {241, 1519}}}},
        InputCase{"MouseMovesWithoutAButtonAndOtherButtonsAreIgnored",
                  {MouseMotion(120, 200, 0), MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT)},
                  {}},
        // SDL also reports a touch as a mouse press; only the touch itself counts.
        InputCase{"MouseEventsMadeFromTouchesAreIgnored",
                  {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                   MouseMotion(120, 200, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID)},
                  {}},
        // Touches are fractions from the top left: 10 % down the window is 90 % up the screen.
        InputCase{"TouchNearTheTopLandsNearTheTop",
                  {Finger(SDL_FINGERDOWN, 7, 0.25f, 0.1f), Finger(SDL_FINGERUP, 7, 0.25f, 0.1f)},
                  {{"down", 0, {270, 1728}}, {"up", 0, {270, 1728}}}},
        InputCase{"TouchDragFollowsTheFinger",
                  {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.75f), Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
                   Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)},
                  {{"down", 0, {540, 480}},
                   {"begin", 0, {540, 960}},
                   {"drag", 0, {540, 960}},
                   {"up", 0, {540, 960}}}},
        // Each finger keeps the smallest free number; a number is free again once its finger has lifted.
        InputCase{"FingersTakeTheSmallestFreeNumber",
                  {Finger(SDL_FINGERDOWN, 40, 0.1f, 0.9f), Finger(SDL_FINGERDOWN, 41, 0.9f, 0.9f),
                   Finger(SDL_FINGERUP, 40, 0.1f, 0.9f), Finger(SDL_FINGERDOWN, 42, 0.5f, 0.9f)},
                  {{"down", 0, {108, 192}},
                   {"down", 1, {972, 192}},
                   {"up", 0, {108, 192}},
                   {"down", 0, {540, 192}}}},
        InputCase{"AFingerThatNeverWentDownIsIgnored",
                  {Finger(SDL_FINGERMOTION, 9, 0.5f, 0.5f), Finger(SDL_FINGERUP, 9, 0.5f, 0.5f)},
                  {}}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST(SdlInputText, TypedTextAndKeysReachTheFocusedField) {
  Harness h;
  GameObject* canvas = MakeCanvas(h.GetScene());
  GameObject* go = MakeImage(h.GetScene(), "Field", canvas, {});
  auto* field = go->AddComponent<InputField>();
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& text) { ended.push_back(text); });
  field->Focus();
  SdlInput input;
  for (const SDL_Event& e : {TextTyped("Grüße"), TextTyped("陈"), KeyDown(SDLK_BACKSPACE), TextTyped("!"),
                             KeyDown(SDLK_a), KeyDown(SDLK_RETURN)}) {
    input.Handle(e, EventSystem::Current(), kWindow, kPixels);
  }
  h.Step(1);
  EXPECT_EQ(field->GetText(), "Grüße!")
      << "Backspace takes the whole last character; a letter key types nothing";
  EXPECT_THAT(ended, ::testing::ElementsAre("Grüße!"));
  EXPECT_FALSE(field->IsFocused());

  // Escape ends an edit too; the keypad's Enter does as Enter does.
  for (SDL_Keycode end : {SDLK_ESCAPE, SDLK_KP_ENTER}) {
    SCOPED_TRACE(end == SDLK_ESCAPE ? "Escape" : "keypad Enter");
    field->Focus();
    input.Handle(TextTyped("x"), EventSystem::Current(), kWindow, kPixels);
    input.Handle(KeyDown(end), EventSystem::Current(), kWindow, kPixels);
    h.Step(1);
    EXPECT_FALSE(field->IsFocused());
  }
  EXPECT_THAT(ended, ::testing::ElementsAre("Grüße!", "Grüße!x", "Grüße!xx"));
}

}  // namespace
