// The real content headless: the catalog on content/ without a worker thread, the backend stand-in in memory
// with the player logged in, the online service holding the player's profile, and helpers that reach and
// press the authored controls through the event system.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/event_manager.h"
#include "engine/assets/assets.h"
#include "engine/ui/event_system.h"
#include "engine/loop/harness.h"
#include "engine/assets/prefab.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "online/backend_client.h"
#include "online/backend_manager.h"
#include "test_server.h"

namespace ui_test {

using namespace engine;

class MainContentTest : public ::testing::Test {
 protected:
  explicit MainContentTest(float frameTime = 1.f / 60.f) : h(7, frameTime) {
    EventManager::RemoveAllEvents();
    AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/false});
    Settings::Reset();
    BackendClient& client = BackendClient::Use(cv_test::MakeTestBackend());
    client.TitleId = "CHROMAVOLLEY";
    client.LoginWithDeviceId(
        "screens-test-device", true, [this](const LoginResult& r) { playerId = r.PlayerId; },
        [](const BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
    h.StepUntil([this] { return !playerId.empty(); }, 3);
    // What the login leaves for a new player: a new profile named after the backend identifier, which the
    // backend holds as the display name too.
    backend = CreateGameObject("入口")->AddComponent<BackendManager>();
    backend->UserData = std::make_shared<UserData>();
    backend->ChangeDisPlayName(playerId);
    h.Step(2);
  }
  ~MainContentTest() override { Settings::Reset(); }

  /// The loading screen, created as the online service creates it after the login.
  GameObject* CreateLoadUI() {
    std::shared_ptr<Asset> asset = AssetCatalog::LoadNow(Settings::Address("LoadUI"));
    return asset ? Instantiate(asset) : nullptr;
  }
  /// A root object of the scene by name, or nullptr.
  GameObject* RootNamed(std::string_view name) {
    for (Transform* t : h.GetScene().Roots()) {
      if (t->GetGameObject().Name() == name && t->GetGameObject().IsAlive()) return &t->GetGameObject();
    }
    return nullptr;
  }
  /// The object at a path of names below the main content ("StartCanvas/StartUI/开始UI").
  GameObject& InMain(std::string_view path) {
    GameObject* main = RootNamed("Main");
    if (!main) throw std::runtime_error("no main content");
    Transform* t = &main->GetTransform();
    while (!path.empty()) {
      size_t slash = path.find('/');
      std::string part(path.substr(0, slash));
      t = t->Find(part);
      if (!t) throw std::runtime_error("no object '" + part + "' in the main content");
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t->GetGameObject();
  }
  /// Boots to the main content through the loading screen, until the loading screen has hidden itself.
  void BootToMain() {
    GameObject* load = CreateLoadUI();
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(h.StepUntil([&] { return RootNamed("Main") && !load->ActiveSelf(); }, 600));
  }
  /// Presses and releases the pointer over the middle of the object's rectangle; the click is dispatched
  /// in the next frame and the button's action runs in the frame after.
  void Press(GameObject& control) {
    auto corners = control.GetComponent<RectTransform>()->ScreenCorners();
    Vec2 middle = (corners[0] + corners[2]) * 0.5f;
    EventSystem::Current().PointerDown(0, middle);
    EventSystem::Current().PointerUp(0, middle);
    h.Step(2);
  }

  Harness h;
  std::string playerId;
  BackendManager* backend = nullptr;
};

}  // namespace ui_test
