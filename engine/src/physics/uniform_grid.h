// The broad phase: a uniform grid of square cells over the region where items live.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/base/math.h"
#include "physics/shape_cast.h"

namespace engine::physics {

/// Files items (small integers chosen by the caller) by the cells their bounds cover and walks the cells
/// along a swept circle nearest first. The cell window grows to cover new items and never shrinks; an item
/// that covers too many cells, or lies too far from the others, is kept on a side list that every sweep
/// visits. Not thread-safe, not even its const sweeps.
class UniformGrid {
 public:
  /// A window of at most this many cells; beyond it items go to the side list.
  static constexpr int64_t kMaxWindowCells = 1 << 18;
  /// An item covering more cells than this goes to the side list.
  static constexpr int64_t kMaxItemCells = 256;

  explicit UniformGrid(float cellSize = 1.f);

  /// Files `item` under `bounds`, or moves it there when it is filed already. Bounds must be finite.
  void Set(uint32_t item, const Aabb& bounds);
  /// Takes `item` out; nothing happens when it is not filed.
  void Remove(uint32_t item);

  float CellSize() const { return cellSize_; }
  /// The number of items on the side list.
  size_t OversizeCount() const { return oversize_.size(); }

  /// Calls `visit(item)` once for every item whose bounds may meet a circle of `radius` swept from `origin`
  /// along the unit `direction` over `maxDistance` (which may be infinite); items in cells nearer along the
  /// way come first. `visit` returns the distance to which the sweep still matters (the nearest hit so far),
  /// and cells wholly beyond it are skipped.
  template <class Visit>
  void Sweep(Vec2 origin, Vec2 direction, float radius, float maxDistance, Visit&& visit) const;

 private:
  enum class Placement : uint8_t { kNone, kCells, kOversize };
  struct Item {
    Aabb bounds;
    Placement placement = Placement::kNone;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // cell range within the window, inclusive
    uint32_t oversizeSlot = 0;
  };
  struct Entry {
    uint32_t item;
    uint32_t next;
  };
  static constexpr uint32_t kNil = 0xFFFFFFFFu;
  // Cells padded this far beyond the sweep's radius cover the rounding of turned bounds and of the sweep.
  static constexpr double kPad = 1e-3;
  // Sweeps whose padded box covers at most this many cells visit those cells directly.
  static constexpr int64_t kDirectCells = 6;

  struct CellRange {
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // global cells, inclusive
  };

  void Place(uint32_t item);
  void Unplace(uint32_t item);
  // The global cell of a coordinate, saturated far beyond any window.
  int64_t CellOf(float v) const;
  CellRange RangeOf(const Aabb& bounds) const;
  // Widens the window to take in `range` and refiles every item; false when it would grow too large.
  bool Regrow(const CellRange& range);
  uint32_t NextStamp() const;

  float cellSize_;
  std::vector<Item> items_;
  std::vector<uint8_t> filed_;  // 1 while an item is filed (placed or not)
  std::vector<uint32_t> oversize_;
  // Window: global cells [gx0_, gx0_ + w_) x [gy0_, gy0_ + h_); heads_[y * w_ + x] starts a cell's list.
  int64_t gx0_ = 0, gy0_ = 0;
  int32_t w_ = 0, h_ = 0;
  double windowMagnitude_ = 0;  // the largest coordinate magnitude within the window
  std::vector<uint32_t> heads_;
  std::vector<Entry> entries_;
  uint32_t freeEntry_ = kNil;
  bool regrowing_ = false;
  // Sweeps mark the items they visited so that an item covering several cells is visited once.
  mutable std::vector<uint32_t> stamps_;
  mutable uint32_t stamp_ = 0;
};

template <class Visit>
void UniformGrid::Sweep(Vec2 origin, Vec2 direction, float radius, float maxDistance, Visit&& visit) const {
  const uint32_t stamp = NextStamp();
  float limit = maxDistance;
  auto offer = [&](uint32_t item) {
    if (stamps_[item] == stamp) return;
    stamps_[item] = stamp;
    limit = std::min(limit, float(visit(item)));
  };
  for (size_t i = 0; i < oversize_.size(); ++i) offer(oversize_[i]);
  if (w_ == 0) return;
  const double cs = cellSize_, invCs = 1 / cs;

  // A short sweep (a ball's frame step) covers a few cells: visiting every cell of its padded swept box is
  // cheaper than marching, and takes in every cell the march would, so the nearest hit is the same.
  if (std::isfinite(limit)) {
    const double ox = origin.x, oy = origin.y;
    const double ex = ox + double(direction.x) * double(limit), ey = oy + double(direction.y) * double(limit);
    const double pad =
        double(radius) + kPad + 1e-6 * std::max({std::fabs(ox), std::fabs(oy), windowMagnitude_});
    const double x0 = double(gx0_) * cs, y0 = double(gy0_) * cs;
    const double loX = (std::min(ox, ex) - pad - x0) * invCs, hiX = (std::max(ox, ex) + pad - x0) * invCs;
    const double loY = (std::min(oy, ey) - pad - y0) * invCs, hiY = (std::max(oy, ey) + pad - y0) * invCs;
    if (hiX < 0 || loX > double(w_) || hiY < 0 || loY > double(h_)) return;
    auto clampCell = [](double v, int32_t count) {
      if (!(v > 0)) return int32_t(0);
      if (v >= double(count - 1)) return count - 1;
      return int32_t(v);
    };
    const int32_t cx0 = clampCell(loX, w_), cx1 = clampCell(hiX, w_);
    const int32_t cy0 = clampCell(loY, h_), cy1 = clampCell(hiY, h_);
    if (int64_t(cx1 - cx0 + 1) * int64_t(cy1 - cy0 + 1) <= kDirectCells) {
      for (int32_t y = cy0; y <= cy1; ++y) {
        for (int32_t x = cx0; x <= cx1; ++x) {
          for (uint32_t e = heads_[size_t(y) * size_t(w_) + size_t(x)]; e != kNil; e = entries_[e].next)
            offer(entries_[e].item);
        }
      }
      return;
    }
  }

  // March cell columns across the axis the sweep moves along most, so |db / da| <= 1 and da != 0. Column
  // borders are reckoned in double; the pad covers the float rounding of bounds and contacts.
  const bool alongX = std::fabs(direction.x) >= std::fabs(direction.y);
  const double oa = alongX ? origin.x : origin.y, ob = alongX ? origin.y : origin.x;
  const double da = alongX ? direction.x : direction.y, db = alongX ? direction.y : direction.x;
  const int32_t columns = alongX ? w_ : h_, rows = alongX ? h_ : w_;
  const double a0 = double(alongX ? gx0_ : gy0_) * cs, b0 = double(alongX ? gy0_ : gx0_) * cs;
  const double scale = std::max({std::fabs(oa), std::fabs(ob), windowMagnitude_});
  const double pad = double(radius) + kPad + 1e-6 * scale;
  auto cellIndex = [](double v, int32_t count) {
    if (!(v > 0)) return int32_t(0);
    if (v >= double(count - 1)) return count - 1;
    return int32_t(v);
  };

  const double invDa = 1 / da;
  const double aEnd = oa + da * double(limit);
  const double aLo = std::min(oa, aEnd) - pad, aHi = std::max(oa, aEnd) + pad;
  if (aHi < a0 || aLo > a0 + double(columns) * cs) return;
  const int32_t first = cellIndex(((da > 0 ? aLo : aHi) - a0) * invCs, columns);
  const int32_t last = cellIndex(((da > 0 ? aHi : aLo) - a0) * invCs, columns);
  const int32_t step = da > 0 ? 1 : -1;
  // Entering and leaving a column's reach: the near and far borders (in the direction of travel), padded.
  const double nearOffset = (da > 0 ? -pad : cs + pad) - oa, farOffset = (da > 0 ? cs + pad : -pad) - oa;
  for (int32_t c = first;; c += step) {
    const double border = a0 + double(c) * cs;
    const double tIn = std::max((border + nearOffset) * invDa, 0.0);
    if (tIn > double(limit)) break;
    const double tOut = std::min((border + farOffset) * invDa, double(limit));
    const double bIn = ob + db * tIn, bOut = ob + db * tOut;
    const double bLo = std::min(bIn, bOut) - pad, bHi = std::max(bIn, bOut) + pad;
    if (bHi >= b0 && bLo <= b0 + double(rows) * cs) {
      const int32_t r0 = cellIndex((bLo - b0) * invCs, rows), r1 = cellIndex((bHi - b0) * invCs, rows);
      for (int32_t r = r0; r <= r1; ++r) {
        const size_t cell = alongX ? size_t(r) * size_t(w_) + size_t(c) : size_t(c) * size_t(w_) + size_t(r);
        for (uint32_t e = heads_[cell]; e != kNil; e = entries_[e].next) offer(entries_[e].item);
      }
    }
    if (c == last) break;
  }
}

}  // namespace engine::physics
