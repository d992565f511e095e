// 方块生成器: the grid of the running game. Spawns a row after every volley with lives that grow with the
// rows and the turret's strength, moves the field down, reports a defeat and keeps the score.
//
// The grid: columns 1 to 8; a block is made in row 14 and moved to row 13 in the same spawn; row 0 is the
// bottom, and a block arriving there is a defeat. Cells sit one unit apart at (x - 4.5, y - 6.5).
#pragma once

#include <vector>

#include "core/live_instance.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "gameplay/block.h"

class 方块生成器 : public engine::Component {
 public:
  /// The block template.
  engine::Handle<engine::GameObject> 方块预设;
  /// The live blocks in creation order; a block takes itself out when it dies or is cleared.
  std::vector<engine::Handle<方块>> Cubes;
  /// The spawner of the running game.
  static 方块生成器* Instance() { return LiveInstance<方块生成器>::Get(); }
  /// Rows spawned in this game: the score.
  int num = 0;
  /// Damage dealt to blocks since the last row spawn, every hit counted in full.
  int 上一轮伤害 = 0;
  /// Shows num.
  engine::Handle<engine::Text> 层数;

  /// The next row: up to eight blocks (each column drawn r, then a, then the block's tint), the move-down,
  /// the aim line redrawn, the damage count reset and the score shown.
  void SpawnNextGroupCube();
  /// A block of the template under the spawner, listed, in column xIndex of the spawn row with the life.
  void SpawnCube(int xIndex, int 生命值);
  /// Every block one row down; each one arriving at row 0 calls GameManager::GameDefault.
  void CubeMoveDown();
  /// The first listed block in the cell, or nullptr (also for cells outside the grid).
  方块* GetCube(int xIndex, int yIndex) const;
  /// The life of a new block in row spawn num with the draw a: (最大伤害 / 小球个数) * (num / 15 + 1) +
  /// (int)f, f = num * AllDamage / Level + a + (持续时间 + 速度) / 1.5 * num / 15 * num / 15 in single
  /// precision in that order. Ints saturate instead of wrapping; a 小球个数 of 0 makes the quotient 0.
  static int CubeLife(int num, int 最大伤害, int 小球个数, int AllDamage, int Level, int 速度, float 持续时间,
                      int a);

 protected:
  void Awake() override;
  /// The first row of the game.
  void Start() override;
  void OnDestroy() override;

 private:
  int 最大伤害 = 0;
};
