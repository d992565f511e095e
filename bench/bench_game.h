// BenchGame: the real game scene for the frame benchmarks. The game-scene content is started as a game
// starts it (turret, spawner, walls, screens); the field is filled with blocks of the spawner's own
// template (tagged and layered "Cube", with their sprite and life text); items of the authored table are
// taken by the turret; and the balls come from the turret's SpawnBall, out of the pool with the ball
// template's children. Everything is seeded, and the frame time is fixed at 1/60 s.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/harness.h"
#include "gameplay/block.h"
#include "gameplay/block_spawner.h"
#include "gameplay/turret.h"
#include "skills/item_config.h"

class BenchGame {
 public:
  /// The life every block of the field gets back before each frame: no block dies in a steady frame.
  static constexpr int kBlockLife = 1 << 30;

  explicit BenchGame(uint64_t seed = 11);
  ~BenchGame();
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  /// Takes the items of the table whose Chinese name is listed, in that order.
  void TakeItems(const std::vector<std::string>& names);
  /// Takes every item of the table once, in table order.
  void TakeAllItems();
  /// Rows 7 to 13, every column: 56 blocks over the upper half, the open half below for the balls.
  void FillField();
  /// Gives every block of the field its life back.
  void RestoreLives();
  /// n balls of the turret's template with the given duration, at seeded places of the open half of the
  /// field, in seeded directions, as if in mid-flight.
  void SpawnBalls(int n, float duration);
  /// One frame of the engine.
  void Frame();

  engine::Harness& Harness() { return *harness_; }
  炮台& Turret() { return *turret_; }
  方块生成器& Spawner() { return *spawner_; }
  size_t LiveBalls() const { return turret_->小球s.size(); }
  size_t Blocks() const { return spawner_->Cubes.size(); }

 private:
  std::unique_ptr<engine::Harness> harness_;
  std::shared_ptr<ItemConfig> items_;
  炮台* turret_ = nullptr;
  方块生成器* spawner_ = nullptr;
  uint32_t placeSeed_;
};
