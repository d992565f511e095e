#include "physics/uniform_grid.h"

namespace engine::physics {

namespace {
// Global cell numbers stay far inside int64 so that ranges and their products never overflow.
constexpr double kCellLimit = 1e12;

// The number of cells of a w x h block, saturated just past any limit the grid checks.
int64_t CellCount(int64_t w, int64_t h) {
  constexpr int64_t kBeyond = UniformGrid::kMaxWindowCells + 1;
  if (w > kBeyond || h > kBeyond) return kBeyond;
  return std::min(w * h, kBeyond);
}
}  // namespace

UniformGrid::UniformGrid(float cellSize)
    : cellSize_(cellSize > 0 && std::isfinite(cellSize) ? cellSize : 1.f) {}

int64_t UniformGrid::CellOf(float v) const {
  double c = std::floor(double(v) / double(cellSize_));
  if (!(c > -kCellLimit)) return int64_t(-kCellLimit);
  if (c > kCellLimit) return int64_t(kCellLimit);
  return int64_t(c);
}

uint32_t UniformGrid::NextStamp() const {
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0u);
    stamp_ = 1;
  }
  return stamp_;
}

void UniformGrid::Set(uint32_t item, const Aabb& bounds) {
  if (item >= items_.size()) {
    items_.resize(size_t(item) + 1);
    filed_.resize(size_t(item) + 1, 0);
    stamps_.resize(size_t(item) + 1, 0);
  }
  Item& it = items_[item];
  if (filed_[item]) {
    // Bounds that stay within the same cells only need storing.
    if (it.placement == Placement::kCells) {
      CellRange range = RangeOf(bounds);
      if (range.x0 - gx0_ == it.x0 && range.y0 - gy0_ == it.y0 && range.x1 - gx0_ == it.x1 &&
          range.y1 - gy0_ == it.y1) {
        it.bounds = bounds;
        return;
      }
    }
    Unplace(item);
  }
  filed_[item] = 1;
  it.bounds = bounds;
  Place(item);
}

UniformGrid::CellRange UniformGrid::RangeOf(const Aabb& b) const {
  // Cells are closed on both sides for sweeps, so bounds ending exactly on a cell border stop before it.
  auto lastCell = [&](float v, int64_t firstCell) {
    int64_t c = CellOf(v);
    if (double(c) * double(cellSize_) == double(v)) --c;
    return std::max(firstCell, c);
  };
  CellRange r;
  r.x0 = CellOf(b.min.x);
  r.y0 = CellOf(b.min.y);
  r.x1 = lastCell(b.max.x, r.x0);
  r.y1 = lastCell(b.max.y, r.y0);
  return r;
}

void UniformGrid::Remove(uint32_t item) {
  if (item >= items_.size() || !filed_[item]) return;
  Unplace(item);
  filed_[item] = 0;
}

void UniformGrid::Place(uint32_t item) {
  Item& it = items_[item];
  const CellRange r = RangeOf(it.bounds);
  const bool small = CellCount(r.x1 - r.x0 + 1, r.y1 - r.y0 + 1) <= kMaxItemCells;
  const bool inside = w_ > 0 && r.x0 >= gx0_ && r.y0 >= gy0_ && r.x1 < gx0_ + w_ && r.y1 < gy0_ + h_;
  if (small && (inside || (!regrowing_ && Regrow(r)))) {
    const int64_t gx0 = r.x0, gy0 = r.y0, gx1 = r.x1, gy1 = r.y1;
    it.placement = Placement::kCells;
    it.x0 = int32_t(gx0 - gx0_);
    it.y0 = int32_t(gy0 - gy0_);
    it.x1 = int32_t(gx1 - gx0_);
    it.y1 = int32_t(gy1 - gy0_);
    for (int32_t y = it.y0; y <= it.y1; ++y) {
      for (int32_t x = it.x0; x <= it.x1; ++x) {
        uint32_t& head = heads_[size_t(y) * size_t(w_) + size_t(x)];
        uint32_t e;
        if (freeEntry_ != kNil) {
          e = freeEntry_;
          freeEntry_ = entries_[e].next;
          entries_[e] = {item, head};
        } else {
          e = uint32_t(entries_.size());
          entries_.push_back({item, head});
        }
        head = e;
      }
    }
    return;
  }
  it.placement = Placement::kOversize;
  it.oversizeSlot = uint32_t(oversize_.size());
  oversize_.push_back(item);
}

void UniformGrid::Unplace(uint32_t item) {
  Item& it = items_[item];
  if (it.placement == Placement::kCells) {
    for (int32_t y = it.y0; y <= it.y1; ++y) {
      for (int32_t x = it.x0; x <= it.x1; ++x) {
        uint32_t* link = &heads_[size_t(y) * size_t(w_) + size_t(x)];
        while (*link != kNil && entries_[*link].item != item) link = &entries_[*link].next;
        if (*link == kNil) continue;
        uint32_t e = *link;
        *link = entries_[e].next;
        entries_[e].next = freeEntry_;
        freeEntry_ = e;
      }
    }
  } else if (it.placement == Placement::kOversize) {
    uint32_t moved = oversize_.back();
    oversize_[it.oversizeSlot] = moved;
    items_[moved].oversizeSlot = it.oversizeSlot;
    oversize_.pop_back();
  }
  it.placement = Placement::kNone;
}

bool UniformGrid::Regrow(const CellRange& r) {
  int64_t nx0 = r.x0, ny0 = r.y0, nx1 = r.x1, ny1 = r.y1;
  if (w_ > 0) {
    nx0 = std::min(nx0, gx0_);
    ny0 = std::min(ny0, gy0_);
    nx1 = std::max(nx1, gx0_ + w_ - 1);
    ny1 = std::max(ny1, gy0_ + h_ - 1);
  }
  if (CellCount(nx1 - nx0 + 1, ny1 - ny0 + 1) > kMaxWindowCells) return false;
  // Room to spare on every side, so that a field drifting by a row at a time rarely regrows.
  const int64_t sx = std::max<int64_t>(4, (nx1 - nx0 + 1) / 2),
                sy = std::max<int64_t>(4, (ny1 - ny0 + 1) / 2);
  if (CellCount(nx1 - nx0 + 1 + 2 * sx, ny1 - ny0 + 1 + 2 * sy) <= kMaxWindowCells) {
    nx0 -= sx;
    nx1 += sx;
    ny0 -= sy;
    ny1 += sy;
  }

  // Refile every item on the new window; items on the side list for lack of room may now fit.
  std::vector<uint32_t> refile;
  for (uint32_t i = 0; i < items_.size(); ++i) {
    if (filed_[i] && items_[i].placement != Placement::kNone) refile.push_back(i);
  }
  for (uint32_t i : refile) items_[i].placement = Placement::kNone;
  oversize_.clear();
  entries_.clear();
  freeEntry_ = kNil;
  gx0_ = nx0;
  gy0_ = ny0;
  w_ = int32_t(nx1 - nx0 + 1);
  h_ = int32_t(ny1 - ny0 + 1);
  heads_.assign(size_t(w_) * size_t(h_), kNil);
  windowMagnitude_ = double(cellSize_) *
                     double(std::max({std::abs(nx0), std::abs(ny0), std::abs(nx1 + 1), std::abs(ny1 + 1)}));
  regrowing_ = true;
  for (uint32_t i : refile) Place(i);
  regrowing_ = false;
  return true;
}

}  // namespace engine::physics
