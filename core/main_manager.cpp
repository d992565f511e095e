#include "core/main_manager.h"

#include "core/event_manager.h"
#include "engine/assets/assets.h"
#include "engine/assets/prefab.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/serialize/serialize.h"
#include "online/backend_manager.h"
#include "ui/start_ui.h"

// The comma operator runs the registration and then yields true, so initialising this constant is
// what installs the hook.
const bool MainManager::hookRegistered_ =
    (engine::Engine::RegisterStartupHook(&MainManager::OnAfterSceneLoadRuntimeMethod), true);

void MainManager::OnAfterSceneLoadRuntimeMethod() {
  engine::AssetCatalog::Initialize();
  // The created entry content is not kept: it lives on by itself.
  engine::AssetCatalog::LoadAsync(engine::Settings::Address("入口"))
      .Completed([](std::shared_ptr<engine::Asset> entry) { engine::Instantiate(entry); });
}

float MainManager::CameraSize(int screenWidth, int screenHeight) {
  const float w = static_cast<float>(screenWidth);
  const float h = static_cast<float>(screenHeight);
  const float aspect = w / h;
  // At 540x960 the aspect is 0.5625, the share 1 and the size 8; at 1080x1080 the share is 0.5625
  // and the size 4.5. The visible width, 2 * size * aspect, is 9 both times.
  const float heightShare = 0.5625f / aspect;
  return heightShare * 8.f;
}

void MainManager::Init() {
  if (!LiveInstance<MainManager>::HoldFirst(this)) {
    engine::Destroy(&GetGameObject());
    return;
  }
  GetGameObject().MarkDontDestroyOnLoad();
}

void MainManager::Awake() {
  Init();
  // A duplicate sets these too, from its own camera reference, before its object goes.
  engine::Application::SetTargetFrameRate(60);
  if (!MainCamera) {
    engine::Log::Error("MainManager on '" + GetGameObject().Name() + "': no main camera set");
    return;
  }
  FitCamera(engine::Screen::Width(), engine::Screen::Height());
}

void MainManager::FitCamera(int screenWidth, int screenHeight) {
  // A width or height of 0 would put a zero divisor into CameraSize, so such a size leaves the
  // camera as it was.
  if (MainCamera && screenWidth > 0 && screenHeight > 0) {
    MainCamera->orthographicSize = CameraSize(screenWidth, screenHeight);
  }
}

void MainManager::OnScreenResized(int width, int height) {
  FitCamera(width, height);
}

void MainManager::Start() {
  // Only the kept start-up component chooses the panel.
  if (Instance() != this) return;
  StartUI* ui = StartUI::Instance();
  if (!ui) return;
  // Without a profile the language reads as not chosen yet.
  if (BackendManager::ProfileLanguage() == 语言枚举::None) {
    ui->OpenLanguageUI();
  } else {
    ui->CloseLanguageUI();
  }
}

void MainManager::SetLanguage(语言枚举 language) {
  if (BackendManager* backend = BackendManager::Instance(); backend && backend->UserData) {
    backend->UserData->语言枚举 = language;
  }
  EventManager::DispatchEvent<语言枚举>("切换语言", language);
}

CV_COMPONENT(MainManager) {
  f.Field("MainCamera", &MainManager::MainCamera);
}
