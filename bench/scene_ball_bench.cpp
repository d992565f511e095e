// The game's own balls moved one frame through the whole engine: each 小球 updates, casts against the
// field's colliders, reflects on a hit and plays its impact sound, at 100, 1,000 and 10,000 balls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/loop/harness.h"
#include "engine/physics/physics.h"
#include "engine/scene/layers.h"
#include "gameplay/ball.h"

namespace {

void AddBox(engine::Scene& scene, engine::Vec3 at, engine::Vec2 size, const char* layer) {
  engine::GameObject* go = scene.CreateGameObject(layer);
  go->SetLayer(engine::LayerMask::NameToLayer(layer));
  go->GetTransform().SetPosition(at);
  // The size is set before the collider wakes, as content does.
  engine::Scene::WakeBatch batch(scene);
  go->AddComponent<engine::BoxCollider2D>()->size = size;
}

void BM_SceneMoveBalls(benchmark::State& state) {
  const int balls = static_cast<int>(state.range(0));
  engine::Harness h(1);
  engine::Scene& scene = h.GetScene();
  // The field: 8 x 14 blocks (plain colliders, so hits bounce without damage) inside four walls.
  for (int row = 0; row < 14; ++row) {
    for (int col = 0; col < 8; ++col) AddBox(scene, {col - 3.5f, row - 6.5f, 0}, {0.9f, 0.9f}, "Cube");
  }
  AddBox(scene, {-5, 0, 0}, {1, 18}, "Wall");
  AddBox(scene, {5, 0, 0}, {1, 18}, "Wall");
  AddBox(scene, {0, 8.5f, 0}, {11, 1}, "Wall");
  AddBox(scene, {0, -8.5f, 0}, {11, 1}, "Wall");

  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int i = 0; i < balls; ++i) {
    engine::GameObject* go = scene.CreateGameObject("小球");
    go->GetTransform().SetPosition({unit(rng) * 8.4f - 4.2f, -7.5f + unit(rng) * 0.3f, 0});
    auto* ball = go->AddComponent<小球>();
    ball->Radius = 0.15f;
    小球属性 attrs;
    attrs.攻击力 = 3;
    attrs.速度 = 10;
    attrs.持续时间 = 1e9f;  // they fly for the whole measurement
    ball->Initialized(attrs);
    float a = 0.3f + unit(rng) * 2.5f;
    ball->小球属性.Direction = {std::cos(a), std::sin(a)};
  }
  h.Step(2);  // everything has started
  for (auto _ : state) h.GetEngine().RunFrame();
  state.counters["per_ball"] = benchmark::Counter(static_cast<double>(state.iterations()) * balls,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_SceneMoveBalls)
    ->ArgName("balls")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
