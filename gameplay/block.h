// 方块: one numbered block of the grid. It shows its life, takes hits, squashes when hit and, when its life
// reaches 0 or less, gives its starting life to the turret as experience and goes.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/base/math.h"
#include "engine/scene/object.h"
#include "engine/render/render.h"

class 小球;

class 方块 : public engine::Component {
 public:
  /// Shows 生命值.
  engine::Handle<engine::TextMesh> textLife;
  /// Tinted when the block is made; its transform is squashed on hits.
  engine::Handle<engine::SpriteRenderer> Renderer;
  /// The remaining life; 0 or less is dead.
  int 生命值 = 0;
  /// The column, 1 to 8.
  int xIndex = 0;
  /// The row: 14 when made, 13 after the move-down of the same spawn, 0 at the bottom.
  int yIndex = 0;
  /// The tints a new block picks from.
  std::vector<engine::Color> Colors;

  /// Life and experience i, column x, row 14, a random tint; the block is placed by UpdatePos.
  void InitCube(int i, int x);
  /// Places the block at its cell: (xIndex - 4.5, yIndex - 6.5, 0).
  void UpdatePos();
  /// A hit with the ball's attack.
  void BeAttacked(小球* _小球);
  /// A hit of atk: nothing on a dead block; else the life falls, the renderer squashes, the block dies at 0
  /// or less, and the spawner counts the full damage.
  void BeAttacked(int atk);

 protected:
  void Awake() override;
  /// Takes the rest scale and subscribes to "复活" and "放弃".
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Dead();
  void 放弃时销毁();
  /// Continuing after a defeat keeps the newest row (13) only.
  void 复活时销毁();
  void Remove();

  int 经验值 = 0;
  engine::Vec3 StartScale{1, 1, 1};
};
