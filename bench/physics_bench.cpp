// Circle casts against the playfield (8 x 14 unit blocks inside four walls): our world against a Box2D world
// doing the same query, the broad phases compared under our narrow phase, and balls moved one frame.
#include <benchmark/benchmark.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "physics/world.h"

namespace {

using engine::Vec2;
using namespace engine::physics;

constexpr float kBallRadius = 0.15f;
constexpr float kFrameStep = 15.f / 60.f;  // the fastest ball over one frame at 60 fps
constexpr float kLongCast = 10.f;          // the aim line's length

// The field's geometry, shared by every contestant.
std::vector<Box> FieldBoxes() {
  std::vector<Box> boxes;
  for (int row = 0; row < 14; ++row) {
    for (int col = 0; col < 8; ++col)
      boxes.push_back(Box{{float(col) - 3.5f, float(row) - 6.5f}, {1, 1}, {0, 0}, 0});
  }
  boxes.push_back(Box{{-5, -0.5f}, {1, 21}, {0, 0}, 0});
  boxes.push_back(Box{{5, -0.5f}, {1, 21}, {0, 0}, 0});
  boxes.push_back(Box{{0, 9.5f}, {11, 1}, {0, 0}, 0});
  boxes.push_back(Box{{0, -10.5f}, {11, 1}, {0, 0}, 0});
  return boxes;
}

struct Cast {
  Vec2 origin, direction;
};

// Casts from the open space around the blocks (below them and in the half-unit gaps beside them), in every
// direction.
std::vector<Cast> FieldCasts(size_t count) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> unit(0, 1);
  std::vector<Cast> casts;
  while (casts.size() < count) {
    Vec2 o{unit(rng) * 9 - 4.5f, unit(rng) * 19 - 10};
    bool open = o.x < -4.5f + kBallRadius || o.x > 4.5f - kBallRadius || o.y < -7 - kBallRadius;
    if (!open || std::fabs(o.x) > 4.5f - kBallRadius || o.y < -10 + kBallRadius) continue;
    float a = unit(rng) * 6.2831853f;
    casts.push_back({o, {std::cos(a), std::sin(a)}});
  }
  return casts;
}

struct OursField {
  World world;
  OursField() {
    for (const Box& b : FieldBoxes()) world.AddBox(b, 0);
  }
  std::optional<CastHit> Cast(Vec2 o, Vec2 d, float dist) const {
    return world.CircleCast(o, kBallRadius, d, dist, World::kAllLayers);
  }
};

// Box2D 2.4 has no shape cast on the world. Its own parts, used as a Box2D user would for the nearest hit: a
// b2DynamicTree of the shapes' AABBs grown by the ball's radius, ray cast along the path, b2ShapeCast on
// each candidate, and every hit clipping the ray so that farther candidates are skipped.
struct Box2DField {
  b2DynamicTree tree;
  std::vector<b2PolygonShape> shapes;
  std::vector<b2Transform> placements;
  Box2DField() {
    const std::vector<Box> boxes = FieldBoxes();
    shapes.resize(boxes.size());
    placements.resize(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
      shapes[i].SetAsBox(boxes[i].size.x / 2, boxes[i].size.y / 2);
      placements[i].Set(b2Vec2(boxes[i].position.x, boxes[i].position.y), 0);
      b2AABB box;
      shapes[i].ComputeAABB(&box, placements[i], 0);
      box.lowerBound -= b2Vec2(kBallRadius, kBallRadius);
      box.upperBound += b2Vec2(kBallRadius, kBallRadius);
      tree.CreateProxy(box, reinterpret_cast<void*>(i));
    }
  }
  struct Visitor {
    const Box2DField* field;
    b2Vec2 origin, translation;
    float best = 1;
    bool hit = false;
    b2Vec2 normal{0, 0};
    float RayCastCallback(const b2RayCastInput& input, int32 proxy) {
      const size_t i = reinterpret_cast<size_t>(field->tree.GetUserData(proxy));
      const b2Vec2 zero(0, 0);
      b2ShapeCastInput in;
      in.proxyA.Set(&field->shapes[i], 0);
      in.proxyB.Set(&zero, 1, kBallRadius);
      in.transformA = field->placements[i];
      in.transformB.Set(origin, 0);
      in.translationB = translation;
      b2ShapeCastOutput out;
      if (b2ShapeCast(&out, &in) && out.lambda < best) {
        best = out.lambda;
        normal = out.normal;
        hit = true;
      }
      return hit ? best : input.maxFraction;
    }
  };
  std::optional<CastHit> Cast(Vec2 o, Vec2 d, float dist) const {
    Visitor v{this, b2Vec2(o.x, o.y), b2Vec2(d.x * dist, d.y * dist)};
    b2RayCastInput in{v.origin, v.origin + v.translation, 1.f};
    tree.RayCast(&v, in);
    if (!v.hit) return std::nullopt;
    return CastHit{v.best * dist, {}, {v.normal.x, v.normal.y}, {}};
  }
};

// The plain reference: a fixed uniform grid of unit cells over the field, each listing the boxes that
// overlap it; a cast visits every cell of its swept box once, runs our exact sweep (the analytic circle
// sweep against a box) on each box not yet seen, and keeps the nearest hit.
struct PlainGridField {
  static constexpr int kX0 = -6, kY0 = -12, kW = 12, kH = 24;
  std::vector<PlacedBox> boxes;
  std::vector<std::vector<uint32_t>> cells = std::vector<std::vector<uint32_t>>(kW * kH);
  mutable std::vector<uint32_t> seen;
  mutable uint32_t stamp = 0;
  PlainGridField() {
    for (const Box& b : FieldBoxes()) {
      boxes.push_back(Place(b));
      const Aabb a = Bounds(boxes.back());
      for (int y = Cell(a.min.y, kY0, kH); y <= Cell(a.max.y, kY0, kH); ++y) {
        for (int x = Cell(a.min.x, kX0, kW); x <= Cell(a.max.x, kX0, kW); ++x)
          cells[size_t(y * kW + x)].push_back(uint32_t(boxes.size() - 1));
      }
    }
    seen.assign(boxes.size(), 0);
  }
  static int Cell(float v, int origin, int count) {
    return std::clamp(int(std::floor(v)) - origin, 0, count - 1);
  }
  std::optional<CastHit> Cast(Vec2 o, Vec2 d, float dist) const {
    ++stamp;
    const Vec2 e = o + d * dist;
    const Sweep sweep{o, d, kBallRadius};
    std::optional<SweepHit> best;
    const int x0 = Cell(std::min(o.x, e.x) - kBallRadius, kX0, kW),
              x1 = Cell(std::max(o.x, e.x) + kBallRadius, kX0, kW);
    const int y0 = Cell(std::min(o.y, e.y) - kBallRadius, kY0, kH),
              y1 = Cell(std::max(o.y, e.y) + kBallRadius, kY0, kH);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        for (uint32_t i : cells[size_t(y * kW + x)]) {
          if (seen[i] == stamp) continue;
          seen[i] = stamp;
          if (auto h = SweepBox(sweep, boxes[i], best ? best->distance : dist);
              h && (!best || h->distance < best->distance))
            best = h;
        }
      }
    }
    if (!best) return std::nullopt;
    return CastHit{best->distance, best->point, best->normal, {}};
  }
};

// Our narrow phase over every proxy: no broad phase at all.
struct ScanField {
  std::vector<PlacedBox> boxes;
  ScanField() {
    for (const Box& b : FieldBoxes()) boxes.push_back(Place(b));
  }
  std::optional<CastHit> Cast(Vec2 o, Vec2 d, float dist) const {
    std::optional<SweepHit> best;
    const Sweep sweep{o, d, kBallRadius};
    for (const PlacedBox& b : boxes) {
      if (auto h = SweepBox(sweep, b, best ? best->distance : dist);
          h && (!best || h->distance < best->distance))
        best = h;
    }
    if (!best) return std::nullopt;
    return CastHit{best->distance, best->point, best->normal, {}};
  }
};

// Our narrow phase under Box2D's dynamic AABB tree, its boxes grown by the ball radius so that its ray cast
// stands for the circle cast; each hit clips the ray.
struct TreeField {
  b2DynamicTree tree;
  std::vector<PlacedBox> boxes;
  TreeField() {
    for (const Box& b : FieldBoxes()) {
      boxes.push_back(Place(b));
      Aabb a = Bounds(boxes.back());
      b2AABB grown;
      grown.lowerBound.Set(a.min.x - kBallRadius, a.min.y - kBallRadius);
      grown.upperBound.Set(a.max.x + kBallRadius, a.max.y + kBallRadius);
      tree.CreateProxy(grown, reinterpret_cast<void*>(boxes.size() - 1));
    }
  }
  struct Visitor {
    const TreeField* field;
    Sweep sweep;
    float dist;
    std::optional<SweepHit> best;
    float RayCastCallback(const b2RayCastInput& input, int32 proxy) {
      size_t index = reinterpret_cast<size_t>(field->tree.GetUserData(proxy));
      auto h = SweepBox(sweep, field->boxes[index], input.maxFraction * dist);
      if (h && (!best || h->distance < best->distance)) best = h;
      return best ? best->distance / dist : input.maxFraction;
    }
  };
  std::optional<CastHit> Cast(Vec2 o, Vec2 d, float dist) const {
    Visitor v{this, {o, d, kBallRadius}, dist, std::nullopt};
    b2RayCastInput in{b2Vec2(o.x, o.y), b2Vec2(o.x + d.x * dist, o.y + d.y * dist), 1.f};
    tree.RayCast(&v, in);
    if (!v.best) return std::nullopt;
    return CastHit{v.best->distance, v.best->point, v.best->normal, {}};
  }
};

template <class Field>
void FieldCast(benchmark::State& state, float distance) {
  static const std::vector<Cast> casts = FieldCasts(4096);
  auto field = std::make_unique<Field>();
  size_t i = 0, hits = 0, total = 0;
  for (auto _ : state) {
    const Cast& c = casts[i++ & 4095];
    auto hit = field->Cast(c.origin, c.direction, distance);
    hits += hit.has_value();
    ++total;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_rate"] = double(hits) / double(total);
}

void BM_FieldCast_Ours(benchmark::State& s) {
  FieldCast<OursField>(s, s.range(0) ? kLongCast : kFrameStep);
}
void BM_FieldCast_Box2D(benchmark::State& s) {
  FieldCast<Box2DField>(s, s.range(0) ? kLongCast : kFrameStep);
}
void BM_FieldCast_PlainGrid(benchmark::State& s) {
  FieldCast<PlainGridField>(s, s.range(0) ? kLongCast : kFrameStep);
}
void BM_FieldCast_ScanNoBroadPhase(benchmark::State& s) {
  FieldCast<ScanField>(s, s.range(0) ? kLongCast : kFrameStep);
}
void BM_FieldCast_Box2DTreeOurNarrowPhase(benchmark::State& s) {
  FieldCast<TreeField>(s, s.range(0) ? kLongCast : kFrameStep);
}
BENCHMARK(BM_FieldCast_Ours)->ArgName("long")->Arg(0)->Arg(1);
BENCHMARK(BM_FieldCast_Box2D)->ArgName("long")->Arg(0)->Arg(1);
BENCHMARK(BM_FieldCast_PlainGrid)->ArgName("long")->Arg(0)->Arg(1);
BENCHMARK(BM_FieldCast_ScanNoBroadPhase)->ArgName("long")->Arg(0)->Arg(1);
BENCHMARK(BM_FieldCast_Box2DTreeOurNarrowPhase)->ArgName("long")->Arg(0)->Arg(1);

// One frame of N balls: each casts over its step and reflects on a hit, or moves the whole step. Every
// iteration starts from the same state (the balls of FieldCasts after 60 frames of flight, so the mix of
// hits and misses is a game's); copying that state in costs about a nanosecond a ball.
template <class Field>
void MoveBalls(benchmark::State& state) {
  const size_t n = size_t(state.range(0));
  auto field = std::make_unique<Field>();
  auto step = [&field](std::vector<Cast>& balls, size_t& hits, size_t& hitsAt0) {
    for (Cast& b : balls) {
      if (auto hit = field->Cast(b.origin, b.direction, kFrameStep)) {
        b.direction = b.direction - hit->normal * (2 * engine::Dot(b.direction, hit->normal));
        ++hits;
        hitsAt0 += hit->distance == 0;
      } else {
        b.origin += b.direction * kFrameStep;
      }
    }
  };
  std::vector<Cast> start = FieldCasts(n);
  size_t ignored = 0;
  for (int frame = 0; frame < 60; ++frame) step(start, ignored, ignored);
  std::vector<Cast> balls;
  size_t hits = 0, hitsAt0 = 0;
  for (auto _ : state) {
    balls = start;
    step(balls, hits, hitsAt0);
    benchmark::ClobberMemory();
  }
  const double total = double(state.iterations()) * double(n);
  state.counters["per_ball"] = benchmark::Counter(
      double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["hit_rate"] = double(hits) / total;
  state.counters["hit_at_0_rate"] = double(hitsAt0) / total;
}

void BM_MoveBalls_Ours(benchmark::State& s) {
  MoveBalls<OursField>(s);
}
void BM_MoveBalls_PlainGrid(benchmark::State& s) {
  MoveBalls<PlainGridField>(s);
}
void BM_MoveBalls_Box2D(benchmark::State& s) {
  MoveBalls<Box2DField>(s);
}
BENCHMARK(BM_MoveBalls_Ours)->ArgName("balls")->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_MoveBalls_PlainGrid)->ArgName("balls")->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_MoveBalls_Box2D)->ArgName("balls")->Arg(100)->Arg(1000)->Arg(10000);

// Moving the whole field down one row, as after every volley, then the first cast that sees it. The field
// sinks 13 rows and starts over, so the grid's window grows now and then as it would in a game.
void BM_FieldMoveDownThenCast(benchmark::State& state) {
  World world;
  std::vector<Box> boxes = FieldBoxes();
  std::vector<ProxyId> ids;
  for (const Box& b : boxes) ids.push_back(world.AddBox(b, 0));
  int row = 0;
  for (auto _ : state) {
    row = row == 13 ? 0 : row + 1;
    for (size_t i = 0; i + 4 < boxes.size(); ++i) {
      Box b = boxes[i];
      b.position.y -= float(row);
      world.SetBox(ids[i], b);
    }
    benchmark::DoNotOptimize(
        world.CircleCast({-3.5f, -9}, kBallRadius, {0, 1}, kFrameStep, World::kAllLayers));
  }
}
BENCHMARK(BM_FieldMoveDownThenCast);

}  // namespace
