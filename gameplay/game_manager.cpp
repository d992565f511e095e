#include "gameplay/game_manager.h"

#include <memory>

#include "engine/assets/assets.h"
#include "engine/assets/prefab.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/serialize/serialize.h"
#include "online/backend_manager.h"
#include "ui/default_ui.h"

void GameManager::StartGame() {
  新解锁颜色 = 0;
  if (engine::GameObject* old = GameScene.Get()) engine::Destroy(old);
  engine::Handle<GameManager> self(this);
  engine::AssetCatalog::LoadAsync(engine::Settings::Address("GameScene"))
      .Completed([self](std::shared_ptr<engine::Asset> asset) {
        engine::GameObject* made = engine::Instantiate(asset);
        if (!made || !self) return;
        // Two starts in a row load twice; the later content replaces the earlier one, so one game runs.
        if (engine::GameObject* earlier = self->GameScene.Get()) engine::Destroy(earlier);
        self->GameScene = made;
      });
  GameState = ::GameState::Begin;
  SaveProfile();
}

void GameManager::GameDefault() {
  if (DefaultUI* screen = DefaultUI::Instance()) screen->GetGameObject().SetActive(true);
}

void GameManager::EndGame() {
  if (engine::GameObject* scene = GameScene.Get()) engine::Destroy(scene);
  GameState = ::GameState::End;
  SaveProfile();
}

void GameManager::SaveProfile() {
  BackendManager* backend = BackendManager::Instance();
  if (!backend || !backend->UserData) return;
  backend->SendUserDataToBackend(BackendManager::kUserDataKey, *backend->UserData, DataPermission::Private);
}

CV_COMPONENT(GameManager) {}
