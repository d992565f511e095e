// MainManager: the start-up component; its start-up hook creates the entry content 入口.
#pragma once

#include "core/language.h"
#include "core/live_instance.h"
#include "engine/platform/window.h"
#include "engine/render/render.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

class MainManager : public engine::Component, public engine::IScreenResizeHandler {
 public:
  /// The first start-up component that woke; kept for the whole run (later ones remove themselves).
  static MainManager* Instance() { return LiveInstance<MainManager>::Get(); }
  /// The playfield's orthographic camera (authored).
  engine::Handle<engine::Camera> MainCamera;

  /// Stores the language in the profile (sent with its next save) and dispatches "切换语言".
  void SetLanguage(语言枚举 language);
  /// Does nothing; nothing calls it.
  void StartGame() {}

  /// Half the visible height that keeps the visible width at 9 world units: 0.5625 / (W / H) * 8.
  static float CameraSize(int screenWidth, int screenHeight);
  /// Keeps the visible width at 9 world units when the window changes size.
  void OnScreenResized(int width, int height) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  static void OnAfterSceneLoadRuntimeMethod();
  void Init();
  void FitCamera(int screenWidth, int screenHeight);

  static const bool hookRegistered_;
};
