// Circle casts against the playfield (8 x 14 unit blocks inside four walls): our world against a Box2D world
// doing the same query, the broad phases compared under our narrow phase, and balls moved one frame.
#include <benchmark/benchmark.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/box2d.h>

#include <cmath>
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

// Box2D 2.4 has no shape cast on the world: QueryAABB over the swept box, then b2ShapeCast per fixture.
struct Box2DField {
  b2World world{b2Vec2(0, 0)};
  Box2DField() {
    for (const Box& b : FieldBoxes()) {
      b2BodyDef def;
      def.position.Set(b.position.x, b.position.y);
      b2Body* body = world.CreateBody(&def);
      b2PolygonShape shape;
      shape.SetAsBox(b.size.x / 2, b.size.y / 2);
      body->CreateFixture(&shape, 0);
    }
  }
  struct Query : b2QueryCallback {
    b2Vec2 origin, translation;
    float best = 1;
    bool hit = false;
    b2Vec2 normal;
    bool ReportFixture(b2Fixture* fixture) override {
      b2ShapeCastInput in;
      in.proxyA.Set(fixture->GetShape(), 0);
      in.proxyB.Set(&zero, 1, kBallRadius);
      in.transformA = fixture->GetBody()->GetTransform();
      in.transformB.Set(origin, 0);
      in.translationB = translation;
      b2ShapeCastOutput out;
      if (b2ShapeCast(&out, &in) && out.lambda < best) {
        best = out.lambda;
        normal = out.normal;
        hit = true;
      }
      return true;
    }
    b2Vec2 zero{0, 0};
  };
  std::optional<CastHit> Cast(Vec2 o, Vec2 d, float dist) {
    Query q;
    q.origin.Set(o.x, o.y);
    q.translation.Set(d.x * dist, d.y * dist);
    b2AABB box;
    box.lowerBound = b2Min(q.origin, q.origin + q.translation) - b2Vec2(kBallRadius, kBallRadius);
    box.upperBound = b2Max(q.origin, q.origin + q.translation) + b2Vec2(kBallRadius, kBallRadius);
    world.QueryAABB(&q, box);
    if (!q.hit) return std::nullopt;
    return CastHit{q.best * dist, {}, {q.normal.x, q.normal.y}, {}};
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
void BM_FieldCast_ScanNoBroadPhase(benchmark::State& s) {
  FieldCast<ScanField>(s, s.range(0) ? kLongCast : kFrameStep);
}
void BM_FieldCast_Box2DTreeOurNarrowPhase(benchmark::State& s) {
  FieldCast<TreeField>(s, s.range(0) ? kLongCast : kFrameStep);
}
BENCHMARK(BM_FieldCast_Ours)->ArgName("long")->Arg(0)->Arg(1);
BENCHMARK(BM_FieldCast_Box2D)->ArgName("long")->Arg(0)->Arg(1);
BENCHMARK(BM_FieldCast_ScanNoBroadPhase)->ArgName("long")->Arg(0)->Arg(1);
BENCHMARK(BM_FieldCast_Box2DTreeOurNarrowPhase)->ArgName("long")->Arg(0)->Arg(1);

// One frame of N balls: each casts over its step and reflects on a hit, or moves the whole step. The balls
// keep flying from frame to frame, so the mix of hits and misses is the game's.
template <class Field>
void MoveBalls(benchmark::State& state) {
  const size_t n = size_t(state.range(0));
  std::vector<Cast> balls = FieldCasts(n);
  auto field = std::make_unique<Field>();
  size_t hits = 0, total = 0, hitsAt0 = 0;
  for (auto _ : state) {
    for (Cast& b : balls) {
      if (auto hit = field->Cast(b.origin, b.direction, kFrameStep)) {
        b.direction = b.direction - hit->normal * (2 * engine::Dot(b.direction, hit->normal));
        ++hits;
        hitsAt0 += hit->distance == 0;
      } else {
        b.origin += b.direction * kFrameStep;
      }
    }
    total += n;
    benchmark::ClobberMemory();
  }
  state.counters["per_ball"] = benchmark::Counter(
      double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["hit_rate"] = double(hits) / double(total);
  state.counters["hit_at_0_rate"] = double(hitsAt0) / double(total);
}

void BM_MoveBalls_Ours(benchmark::State& s) {
  MoveBalls<OursField>(s);
}
void BM_MoveBalls_Box2D(benchmark::State& s) {
  MoveBalls<Box2DField>(s);
}
BENCHMARK(BM_MoveBalls_Ours)->ArgName("balls")->Arg(100)->Arg(1000)->Arg(10000);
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
