// GameManager: starts and ends a game and holds what belongs to the game as a whole.
#pragma once

#include <cstdint>

#include "core/instance_base.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

enum class GameState : int32_t {
  /// A game runs, or none has run yet.
  Begin = 0,
  /// The last game was given up.
  End = 1
};

class GameManager : public InstanceBase<GameManager> {
 public:
  ::GameState GameState = ::GameState::Begin;
  /// Achievement colours unlocked during the current game.
  int 新解锁颜色 = 0;

  /// Clears the unlock count, destroys a game-scene content still alive, requests the content by its address
  /// (its instance is made when the load completes), sets Begin and saves the profile, without waiting.
  void StartGame();
  /// Shows the defeat screen; nothing else.
  void GameDefault();
  /// Destroys the game-scene content (at the end of the frame), sets End and saves the profile.
  void EndGame();
  /// The game-scene content made by the last completed load, while it lives.
  engine::GameObject* GameSceneObject() const { return GameScene.Get(); }

 protected:
  void Initialize() override {}

 private:
  void SaveProfile();

  engine::Handle<engine::GameObject> GameScene;
};
