// The world around the casts: which proxies take part, handles, moving the field, and the grid against a
// scan.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "physics/world.h"

namespace engine::physics {
namespace {

constexpr uint32_t kAll = World::kAllLayers;

Box UnitBoxAt(float x, float y) {
  return Box{{x, y}, {1, 1}, {0, 0}, 0};
}

// Three unit boxes in a row at x = 2, 4 and 6, cast at from the origin along +x.
class RowOfBoxes : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) ids[i] = world.AddBox(UnitBoxAt(2.f + 2.f * float(i), 0), i, &users[i]);
  }
  std::optional<CastHit> Cast(uint32_t mask = kAll) const {
    return world.CircleCast({0, 0}, 0.25f, {1, 0}, 20, mask);
  }

  World world;
  ProxyId ids[3];
  int users[3] = {};
};

TEST_F(RowOfBoxes, NearestHitWins) {
  std::optional<CastHit> hit = Cast();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->proxy, ids[0]);
  EXPECT_FLOAT_EQ(hit->distance, 1.25f);
  EXPECT_EQ(world.User(hit->proxy), &users[0]);
}

TEST_F(RowOfBoxes, DisabledProxiesAreIgnoredUntilEnabledAgain) {
  ASSERT_TRUE(world.SetEnabled(ids[0], false));
  EXPECT_FALSE(world.IsEnabled(ids[0]));
  ASSERT_TRUE(Cast());
  EXPECT_EQ(Cast()->proxy, ids[1]);
  ASSERT_TRUE(world.SetEnabled(ids[0], true));
  EXPECT_EQ(Cast()->proxy, ids[0]);
}

TEST_F(RowOfBoxes, OnlyLayersOfTheMaskTakePart) {
  EXPECT_EQ(Cast(1u << 2)->proxy, ids[2]);
  EXPECT_EQ(Cast((1u << 1) | (1u << 2))->proxy, ids[1]);
  EXPECT_FALSE(Cast(1u << 5));
  EXPECT_FALSE(Cast(0));
  ASSERT_TRUE(world.SetLayer(ids[2], 31));
  EXPECT_EQ(world.Layer(ids[2]), 31);
  EXPECT_EQ(Cast(1u << 31)->proxy, ids[2]);
  EXPECT_FALSE(Cast(1u << 2));
}

TEST_F(RowOfBoxes, LayersOutsideTheRangeAreRefused) {
  EXPECT_TRUE(world.AddBox(UnitBoxAt(0, 5), 32).IsNull());
  EXPECT_TRUE(world.AddCircle(Circle{}, -1).IsNull());
  EXPECT_FALSE(world.SetLayer(ids[0], 32));
  EXPECT_EQ(world.Layer(ids[0]), 0);
  EXPECT_EQ(world.Count(), 3u);
}

TEST_F(RowOfBoxes, RemovedIdsGoStaleAndAreNotReused) {
  ASSERT_TRUE(world.Remove(ids[0]));
  EXPECT_FALSE(world.Contains(ids[0]));
  EXPECT_EQ(Cast()->proxy, ids[1]);
  EXPECT_FALSE(world.Remove(ids[0]));
  EXPECT_FALSE(world.SetBox(ids[0], UnitBoxAt(1, 0)));
  EXPECT_FALSE(world.SetEnabled(ids[0], true));
  EXPECT_EQ(world.User(ids[0]), nullptr);
  EXPECT_EQ(world.Layer(ids[0]), -1);
  // The freed slot takes the next proxy under a new generation.
  ProxyId again = world.AddBox(UnitBoxAt(1, 0), 0);
  EXPECT_EQ(again.index, ids[0].index);
  EXPECT_NE(again, ids[0]);
  EXPECT_FALSE(world.Contains(ids[0]));
  EXPECT_EQ(Cast()->proxy, again);
  EXPECT_EQ(world.Count(), 3u);
  EXPECT_FALSE(world.Contains(ProxyId{}));
}

TEST_F(RowOfBoxes, MovedAndReshapedProxiesAreFoundWhereTheyAreNow) {
  ASSERT_TRUE(world.SetBox(ids[0], UnitBoxAt(2, 5)));
  EXPECT_EQ(Cast()->proxy, ids[1]);
  // A box proxy may become a circle and back.
  ASSERT_TRUE(world.SetCircle(ids[2], Circle{{1, 0}, 0.25f, {0, 0}, 0}));
  EXPECT_EQ(Cast()->proxy, ids[2]);
  EXPECT_FLOAT_EQ(Cast()->distance, 0.5f);
  ASSERT_TRUE(world.SetBox(ids[2], UnitBoxAt(9, 0)));
  EXPECT_EQ(Cast()->proxy, ids[1]);
}

TEST(PhysicsWorld, EqualDistancesGoToTheProxyAddedFirst) {
  World world;
  ProxyId first = world.AddBox(UnitBoxAt(3, 0), 0);
  ProxyId second = world.AddBox(UnitBoxAt(3, 0.5f), 0);
  EXPECT_EQ(world.RayCast({0, 0.25f}, {1, 0}, 10, kAll)->proxy, first);
  world.Remove(first);
  EXPECT_EQ(world.RayCast({0, 0.25f}, {1, 0}, 10, kAll)->proxy, second);
}

TEST(PhysicsWorld, StartingInsideOneAndFacingAnotherHitsTheOneAround) {
  World world;
  ProxyId around = world.AddBox(Box{{0, 0}, {4, 4}, {0, 0}, 0}, 0);
  world.AddBox(UnitBoxAt(1, 0), 0);
  std::optional<CastHit> hit = world.CircleCast({-1, 0}, 0.1f, {1, 0}, 5, kAll);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->proxy, around);
  EXPECT_EQ(hit->distance, 0);
  EXPECT_EQ(hit->normal, Vec2(-1, 0));
}

TEST(PhysicsWorld, ShapesThatAreNotFiniteAreNeverHit) {
  World world;
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  ProxyId bad = world.AddBox(Box{{kNaN, 0}, {1, 1}, {0, 0}, 0}, 0);
  world.AddCircle(Circle{{0, 0}, std::numeric_limits<float>::infinity(), {0, 0}, 0}, 0);
  world.AddBox(Box{{0, 0}, {1, 1}, {0, 0}, kNaN}, 0);
  EXPECT_FALSE(world.RayCast({-5, 0}, {1, 0}, 100, kAll));
  ASSERT_TRUE(world.SetBox(bad, UnitBoxAt(0, 0)));
  EXPECT_EQ(world.RayCast({-5, 0}, {1, 0}, 100, kAll)->proxy, bad);
}

// The playfield: 8 x 14 unit blocks and four walls around a 9-unit wide field.
class Field : public testing::Test {
 protected:
  static constexpr int kBlock = 1, kWall = 2;
  void SetUp() override {
    for (int row = 0; row < 14; ++row) {
      for (int col = 0; col < 8; ++col) {
        blocks.push_back(world.AddBox(UnitBoxAt(float(col) - 3.5f, float(row) - 6.5f), kBlock));
      }
    }
    walls.push_back(world.AddBox(Box{{-5, 0}, {1, 20}, {0, 0}, 0}, kWall));
    walls.push_back(world.AddBox(Box{{5, 0}, {1, 20}, {0, 0}, 0}, kWall));
    walls.push_back(world.AddBox(Box{{0, 9.5f}, {11, 1}, {0, 0}, 0}, kWall));
    walls.push_back(world.AddBox(Box{{0, -10.5f}, {11, 1}, {0, 0}, 0}, kWall));
  }
  ProxyId Block(int col, int row) const { return blocks[size_t(row * 8 + col)]; }

  World world;
  std::vector<ProxyId> blocks, walls;
};

TEST_F(Field, ABallBelowTheFieldHitsTheBottomRowOrAWall) {
  const uint32_t mask = (1u << kBlock) | (1u << kWall);
  std::optional<CastHit> up = world.CircleCast({-3.5f, -9}, 0.2f, {0, 1}, 10, mask);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->proxy, Block(0, 0));
  EXPECT_NEAR(up->distance, 1.8f, 1e-5f);
  // Through the half-unit gap beside the blocks, up to the top wall.
  std::optional<CastHit> gap = world.CircleCast({4.25f, -9}, 0.2f, {0, 1}, 100, mask);
  ASSERT_TRUE(gap);
  EXPECT_EQ(gap->proxy, walls[2]);
  EXPECT_NEAR(gap->distance, 17.8f, 1e-4f);
  std::optional<CastHit> side = world.CircleCast({0, -9}, 0.2f, {-1, 0}, 100, mask);
  ASSERT_TRUE(side);
  EXPECT_EQ(side->proxy, walls[0]);
  EXPECT_NEAR(side->distance, 4.3f, 1e-5f);
}

TEST_F(Field, MovingTheFieldDownARowMovesItsHits) {
  const uint32_t mask = 1u << kBlock;
  world.Remove(Block(2, 0));
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (!world.Contains(blocks[i])) continue;
    int row = int(i) / 8, col = int(i) % 8;
    ASSERT_TRUE(world.SetBox(blocks[i], UnitBoxAt(float(col) - 3.5f, float(row - 1) - 6.5f)));
  }
  std::optional<CastHit> up = world.RayCast({-1.5f, -9}, {0, 1}, 10, mask);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->proxy, Block(2, 1));
  EXPECT_NEAR(up->distance, 2, 1e-5f);
  EXPECT_NEAR(world.RayCast({-3.5f, -9}, {0, 1}, 10, mask)->distance, 1, 1e-5f);
}

TEST_F(Field, ProxiesFarOutOrHugeAreStillFound) {
  // One too big for the grid's cells and one too far for its window.
  ProxyId huge = world.AddBox(Box{{0, -1000}, {5000, 10}, {0, 0}, 0}, 5);
  ProxyId far = world.AddCircle(Circle{{3e6f, 0}, 1, {0, 0}, 0}, 6);
  EXPECT_EQ(world.RayCast({0, -9}, {0, -1}, 2000, 1u << 5)->proxy, huge);
  std::optional<CastHit> hit = world.RayCast({0, 0}, {1, 0}, std::numeric_limits<float>::infinity(), 1u << 6);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->proxy, far);
  EXPECT_NEAR(hit->distance, 3e6f - 1, 1);
  // The field itself is unaffected.
  EXPECT_EQ(world.RayCast({-3.5f, -9}, {0, 1}, 10, 1u << kBlock)->proxy, Block(0, 0));
}

// Balls bouncing around the full field for many frames, one cast each and a reflection on a hit, never end
// a frame inside a block or outside the walls: a broad phase that missed a candidate would let one through.
TEST_F(Field, BouncingBallsNeverPassThroughAnything) {
  const uint32_t mask = (1u << kBlock) | (1u << kWall);
  // Leave gaps to fly through.
  for (int row = 1; row < 14; row += 3) {
    for (int col = row % 2; col < 8; col += 2) world.Remove(Block(col, row));
  }
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0, 1);
  struct Ball {
    Vec2 pos, dir;
  };
  std::vector<Ball> balls;
  constexpr float kRadius = 0.15f, kStep = 15.f / 60.f;
  for (int i = 0; i < 150; ++i) {
    float a = unit(rng) * 6.2831853f;
    balls.push_back({{unit(rng) * 8 - 4, -9 + unit(rng) * 1.5f}, {std::cos(a), std::sin(a)}});
  }
  std::vector<ProxyId> solids;
  for (ProxyId id : blocks) {
    if (world.Contains(id)) solids.push_back(id);
  }
  for (int frame = 0; frame < 600; ++frame) {
    for (Ball& b : balls) {
      std::optional<CastHit> hit = world.CircleCast(b.pos, kRadius, b.dir, kStep, mask);
      if (hit) {
        b.dir = b.dir - hit->normal * (2 * Dot(b.dir, hit->normal));
      } else {
        b.pos += b.dir * kStep;
      }
      ASSERT_TRUE(b.pos.x > -4.5f + kRadius - 1e-3f && b.pos.x < 4.5f - kRadius + 1e-3f) << frame;
      ASSERT_TRUE(b.pos.y > -10 + kRadius - 1e-3f && b.pos.y < 9 - kRadius + 1e-3f) << frame;
    }
    if (frame % 20 != 0) continue;
    // A zero-length cast along any direction reports what a ball overlaps by more than rounding.
    for (const Ball& b : balls) {
      std::optional<CastHit> inside = world.CircleCast(b.pos, kRadius - 1e-3f, b.dir, 0, mask);
      ASSERT_FALSE(inside && inside->normal == -b.dir)
          << "frame " << frame << " at " << b.pos.x << "," << b.pos.y;
    }
  }
}

// The grid against a plain scan of every proxy, over random worlds that change between casts: both must give
// the very same answer, since they share the narrow phase and the rule for ties.
TEST(PhysicsWorld, GridAgreesWithAScanOfEveryProxy) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> coord(-12, 12), size(0.05f, 2.5f), unit(0, 1), angle(-180, 180);
  struct Model {
    bool live = false, enabled = true, box = true;
    int layer = 0;
    PlacedBox placedBox;
    PlacedCircle placedCircle;
    ProxyId id;
  };
  World world(0.75f);
  std::vector<Model> models;
  auto randomize = [&](Model& m) {
    m.box = unit(rng) < 0.6f;
    // Now and then a long wall, a proxy far out or one sitting exactly on cell borders.
    float kind = unit(rng);
    Vec2 pos{coord(rng), coord(rng)};
    Vec2 sz{size(rng), size(rng)};
    if (kind < 0.05f) sz = {60, 0.5f};
    if (kind > 0.97f) pos = pos * 400.f;
    if (kind > 0.9f && kind <= 0.97f) pos = {std::round(pos.x) + 0.5f, std::round(pos.y) + 0.5f}, sz = {1, 1};
    float turn = unit(rng) < 0.5f ? 0 : angle(rng);
    if (m.box) {
      Box b{pos, sz, {unit(rng) - 0.5f, unit(rng) - 0.5f}, turn};
      m.placedBox = Place(b);
      if (m.live)
        world.SetBox(m.id, b);
      else
        m.id = world.AddBox(b, m.layer);
    } else {
      Circle c{pos, sz.x * 0.5f, {0, 0}, 0};
      m.placedCircle = Place(c);
      if (m.live)
        world.SetCircle(m.id, c);
      else
        m.id = world.AddCircle(c, m.layer);
    }
    m.live = true;
  };
  int hits = 0;
  for (int round = 0; round < 4000; ++round) {
    float op = unit(rng);
    size_t live = 0;
    for (const Model& m : models) live += m.live;
    if ((op < 0.3f && live < 150) || live < 40) {
      size_t slot = models.size();
      for (size_t i = 0; i < models.size(); ++i) {
        if (!models[i].live) slot = i;
      }
      if (slot == models.size()) models.emplace_back();
      Model& m = models[slot];
      m.layer = int(unit(rng) * 4);
      m.enabled = true;
      randomize(m);
    } else if (op < 0.5f) {
      randomize(models[size_t(unit(rng) * float(models.size() - 1))]);
    } else if (op < 0.55f) {
      Model& m = models[size_t(unit(rng) * float(models.size() - 1))];
      if (m.live) world.Remove(m.id), m.live = false;
    } else if (op < 0.6f) {
      Model& m = models[size_t(unit(rng) * float(models.size() - 1))];
      m.enabled = !m.enabled;
      world.SetEnabled(m.id, m.enabled);
    }
    for (int k = 0; k < 5; ++k) {
      // The scan sweeps along the direction as the world normalises it (in double).
      const float a = unit(rng) * 6.2831853f;
      const Vec2 dir{std::cos(a), std::sin(a)};
      const double len = std::hypot(double(dir.x), double(dir.y));
      const Sweep sweep{{coord(rng), coord(rng)},
                        {float(dir.x / len), float(dir.y / len)},
                        unit(rng) < 0.3f ? 0 : unit(rng)};
      const float dist = unit(rng) < 0.1f ? std::numeric_limits<float>::infinity() : unit(rng) * 30;
      const uint32_t mask = unit(rng) < 0.5f ? kAll : uint32_t(unit(rng) * 15) + 1;
      std::optional<SweepHit> best;
      uint32_t bestIndex = 0;
      for (const Model& m : models) {
        if (!m.live || !m.enabled || !((1u << m.layer) & mask)) continue;
        std::optional<SweepHit> h =
            m.box ? SweepBox(sweep, m.placedBox, dist) : SweepCircle(sweep, m.placedCircle, dist);
        if (h && (!best || h->distance < best->distance ||
                  (h->distance == best->distance && m.id.index < bestIndex))) {
          best = h;
          bestIndex = m.id.index;
        }
      }
      std::optional<CastHit> got = world.CircleCast(sweep.origin, sweep.radius, dir, dist, mask);
      ASSERT_EQ(bool(got), bool(best)) << "round " << round;
      if (!got) continue;
      ++hits;
      ASSERT_EQ(got->proxy.index, bestIndex) << "round " << round;
      ASSERT_EQ(got->distance, best->distance) << "round " << round;
    }
  }
  // Enough of the casts hit something for the comparison to mean anything.
  EXPECT_GT(hits, 4000);
}

}  // namespace
}  // namespace engine::physics
