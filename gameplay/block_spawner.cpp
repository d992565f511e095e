#include "gameplay/block_spawner.h"

#include <algorithm>
#include <string>

#include "core/saturating_math.h"
#include "engine/assets/prefab.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/serialize/serialize.h"
#include "gameplay/game_manager.h"
#include "gameplay/turret.h"

void 方块生成器::Awake() {
  LiveInstance<方块生成器>::Hold(this);
}

void 方块生成器::OnDestroy() {
  LiveInstance<方块生成器>::Release(this);
}

void 方块生成器::Start() {
  SpawnNextGroupCube();
}

int 方块生成器::CubeLife(int num, int 最大伤害, int 小球个数, int AllDamage, int Level, int 速度,
                         float 持续时间, int a) {
  using M = SaturatingMath;
  const float p = static_cast<float>(M::Mul(num, AllDamage));
  const float f1 = p / static_cast<float>(Level) + static_cast<float>(a);
  float s = 持续时间 + static_cast<float>(速度);
  s = s / 1.5f;
  s = s * static_cast<float>(num);
  s = s / 15.f;
  s = s * static_cast<float>(num);
  s = s / 15.f;
  const float f = f1 + s;
  return M::Add(M::Mul(M::Div(最大伤害, 小球个数), M::Add(num / 15, 1)), M::FromFloat(f));
}

void 方块生成器::SpawnNextGroupCube() {
  if (上一轮伤害 > 最大伤害) 最大伤害 = 上一轮伤害;
  num = SaturatingMath::Add(num, 1);
  bool reportedNoTurret = false;
  for (int xIndex = 1; xIndex <= 8; ++xIndex) {
    if (engine::Random::Range(-1, 1) != 0) continue;
    const int a = engine::Random::Range(0, num / 15 + 3);
    // The turret's figures are read afresh for every block: a block's death can level it up in between.
    炮台* turret = 炮台::Instance();
    if (!turret) {
      if (!reportedNoTurret) engine::Log::Error("方块生成器: no turret, the row spawns no blocks");
      reportedNoTurret = true;
      continue;
    }
    SpawnCube(xIndex, CubeLife(num, 最大伤害, turret->小球个数, turret->AllDamage, turret->Level,
                               turret->小球属性.速度, turret->小球属性.持续时间, a));
  }
  CubeMoveDown();
  if (炮台* turret = 炮台::Instance()) turret->瞄准辅助();
  上一轮伤害 = 0;
  if (层数) 层数->text = std::to_string(num);
}

void 方块生成器::SpawnCube(int xIndex, int 生命值) {
  engine::GameObject* prefab = 方块预设.Get();
  if (!prefab) {
    engine::Log::Error("方块生成器: no block template");
    return;
  }
  engine::GameObject* made = engine::Instantiate(*prefab, &GetTransform());
  方块* cube = made->GetComponent<方块>();
  if (!cube) {
    engine::Log::Error("方块生成器: the block template has no 方块");
    engine::Destroy(made);
    return;
  }
  if (std::find(Cubes.begin(), Cubes.end(), engine::Handle<方块>(cube)) != Cubes.end()) {
    engine::Log::Info("重复了");
  } else {
    Cubes.emplace_back(cube);
  }
  cube->InitCube(生命值, xIndex);
}

void 方块生成器::CubeMoveDown() {
  // A snapshot: the defeat screen opens inside the pass.
  const std::vector<engine::Handle<方块>> cubes = Cubes;
  for (const engine::Handle<方块>& h : cubes) {
    方块* cube = h.Get();
    if (!cube) continue;
    cube->yIndex = SaturatingMath::Sub(cube->yIndex, 1);
    if (cube->yIndex == 0) GameManager::Instance()->GameDefault();
    cube->UpdatePos();
  }
}

方块* 方块生成器::GetCube(int xIndex, int yIndex) const {
  for (const engine::Handle<方块>& h : Cubes) {
    方块* cube = h.Get();
    if (cube && cube->xIndex == xIndex && cube->yIndex == yIndex) return cube;
  }
  return nullptr;
}

CV_COMPONENT(方块生成器) {
  f.Field("方块预设", &方块生成器::方块预设);
  f.Field("num", &方块生成器::num);
  f.Field("上一轮伤害", &方块生成器::上一轮伤害);
  f.Field("层数", &方块生成器::层数);
}
