#include "skills/skill_support.h"

#include <algorithm>
#include <limits>

#include "gameplay/block_spawner.h"

namespace skill_support {

std::vector<小球*> LiveBalls() {
  std::vector<小球*> out;
  炮台* turret = 炮台::Instance();
  if (!turret) return out;
  out.reserve(turret->小球s.size());
  for (const engine::Handle<小球>& h : turret->小球s) {
    if (小球* ball = h.Get()) out.push_back(ball);
  }
  return out;
}

size_t LiveBallCount() {
  炮台* turret = 炮台::Instance();
  return turret ? turret->小球s.size() : 0;
}

小球* NewestLiveBall() {
  炮台* turret = 炮台::Instance();
  return turret && !turret->小球s.empty() ? turret->小球s.back().Get() : nullptr;
}

小球* OnlyLiveBall() {
  炮台* turret = 炮台::Instance();
  return turret && turret->小球s.size() == 1 ? turret->小球s.front().Get() : nullptr;
}

方块* CubeAt(int64_t xIndex, int64_t yIndex) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  if (xIndex < lo || xIndex > hi || yIndex < lo || yIndex > hi) return nullptr;
  方块生成器* spawner = 方块生成器::Instance();
  if (!spawner) return nullptr;
  return spawner->GetCube(static_cast<int32_t>(xIndex), static_cast<int32_t>(yIndex));
}

void StrikeAround(小球* ball, const 方块& k, int32_t columns, int32_t rows) {
  if (!ball || columns < 0 || rows < 0) return;
  方块生成器* spawner = 方块生成器::Instance();
  if (!spawner) return;
  // The cells that hold blocks now; hits only remove blocks, so no block appears outside them later.
  bool any = false;
  int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const engine::Handle<方块>& h : spawner->Cubes) {
    const 方块* cube = h.Get();
    if (!cube) continue;
    if (!any) {
      minX = maxX = cube->xIndex;
      minY = maxY = cube->yIndex;
      any = true;
    }
    minX = std::min<int64_t>(minX, cube->xIndex);
    maxX = std::max<int64_t>(maxX, cube->xIndex);
    minY = std::min<int64_t>(minY, cube->yIndex);
    maxY = std::max<int64_t>(maxY, cube->yIndex);
  }
  if (!any) return;
  const int64_t kx = k.xIndex, ky = k.yIndex;
  const int64_t iFrom = std::max<int64_t>(-int64_t{columns}, minX - kx);
  const int64_t iTo = std::min<int64_t>(columns, maxX - kx);
  const int64_t jFrom = std::max<int64_t>(-int64_t{rows}, minY - ky);
  const int64_t jTo = std::min<int64_t>(rows, maxY - ky);
  for (int64_t i = iFrom; i <= iTo; ++i) {
    for (int64_t j = jFrom; j <= jTo; ++j) {
      if (i == 0 && j == 0) continue;
      if (方块* cube = CubeAt(kx + i, ky + j)) cube->BeAttacked(ball);
    }
  }
}

}  // namespace skill_support
