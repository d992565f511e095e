// What the skills share: the working record of a firing, the live balls, the arithmetic of their formulas
// and the cells around a struck block.
//
// Formulas run in single precision, left to right as written: a percentage p enters as (float)p / 100, ints
// become floats where they enter, a bracketed product [a x b] is a 32-bit product (saturated) taken before
// its conversion, and trunc turns a float into an int toward zero (saturated, NaN 0). Sums of attributes
// saturate too, so a ball that keeps stacking raises stays at the int range's end instead of wrapping into a
// weak one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/function_library.h"
#include "core/saturating_math.h"
#include "gameplay/ball.h"
#include "gameplay/block.h"
#include "gameplay/turret.h"

namespace skill_support {

/// The working record of one firing: a deep copy of the skill's own record (the receiver of Add) merged with
/// the running turret's accumulated record of the same class (made with zeros on first use). Neither side
/// changes, and a later pick counts from the next firing. Empty without a running turret: skills act only in
/// a game.
template <class T>
std::optional<T> WorkingRecord(const T& own) {
  炮台* turret = 炮台::Instance();
  if (!turret) return std::nullopt;
  // A record holds int fields only, so its deep copy is its copy constructor's: one copy, without a clone
  // through the registry, on the path of every firing.
  T d = own;
  d.Add(turret->SkillDataRecord<T>());
  return d;
}

/// The balls alive now (炮台.小球s of the running turret, in spawn order); empty without a turret. A ball
/// does not list itself at spawn (it joins after 小球::Initialized) nor at its death (it has left).
std::vector<小球*> LiveBalls();
/// How many balls are alive now, without listing them (a ball object that goes leaves the list).
size_t LiveBallCount();
/// The ball that joined the live balls last, or nullptr when none lives.
小球* NewestLiveBall();
/// The one live ball when exactly one lives, else nullptr.
小球* OnlyLiveBall();

/// (float)p / 100.
inline float Percent(int32_t p) {
  return static_cast<float>(p) / 100.f;
}
/// trunc(x): toward zero, saturated.
inline int32_t Trunc(float x) {
  return SaturatingMath::FromFloat(x);
}

/// The block in the cell, or nullptr: also for cells beyond the int range or the grid, and without a spawner.
方块* CubeAt(int64_t xIndex, int64_t yIndex);

/// Strikes, with the ball's full attack each, every block whose cell lies within `columns` columns and `rows`
/// rows of k's cell, k's own cell left out: column offsets ascending, and within each the row offsets
/// ascending. A negative reach strikes nothing. Only the part of the square that holds blocks is walked, so a
/// huge range costs what the field costs.
void StrikeAround(小球* ball, const 方块& k, int32_t columns, int32_t rows);

}  // namespace skill_support
