// Whole frames of the real game scene (BenchGame): the game-scene content, balls spawned by the turret from
// the pool with the ball template's children, the spawner's tagged blocks squashing on hits, the impact
// sound, the screens of the content, and skills taken from the authored item table.
//
// Each benchmark runs a fixed number of frames from a seeded start, so every repetition measures the same
// frames, whatever the machine's speed. Steady frames give the blocks their life back before every frame
// (56 stores), so nothing dies and the number of balls stays put.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "allocation_counter.h"
#include "bench_game.h"

namespace {

// Six skills that act in every steady frame, hit-time and frame-time ones, the two that count the live
// balls among them: 孤立无援 and 专打精锐 (quality 1, hit), 唯快不破 (quality 1, every frame), 聚沙成塔
// (quality 2, every frame, counts live balls), 横击 (quality 3, hit, strikes the row's neighbours) and
// 单枪匹马 (quality 4, every frame, counts live balls).
const std::vector<std::string> kSixSkills = {"孤立无援", "专打精锐", "唯快不破",
                                             "聚沙成塔", "横击",     "单枪匹马"};

constexpr float kLongFlight = 1e9f;
constexpr int kWarmUpFrames = 30;

int64_t FramesFor(int64_t balls) {
  if (balls <= 100) return 2000;
  if (balls <= 1000) return 500;
  if (balls <= 10000) return 100;
  return 30;
}

void PerBall(benchmark::State& state, double balls) {
  state.counters["per_ball"] = benchmark::Counter(static_cast<double>(state.iterations()) * balls,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

enum class Items { kNone, kSix, kAll };

void SteadyFrames(benchmark::State& state, Items items) {
  const int balls = static_cast<int>(state.range(0));
  BenchGame game;
  game.FillField();
  if (items == Items::kSix) game.TakeItems(kSixSkills);
  if (items == Items::kAll) game.TakeAllItems();
  game.SpawnBalls(balls, kLongFlight);
  for (int i = 0; i < kWarmUpFrames; ++i) {
    game.RestoreLives();
    game.Frame();
  }
  const size_t ballsBefore = game.LiveBalls(), blocksBefore = game.Blocks();
  const uint64_t allocationsBefore = AllocationCounter::Count();
  for (auto _ : state) {
    game.RestoreLives();
    game.Frame();
  }
  const uint64_t allocations = AllocationCounter::Count() - allocationsBefore;
  // Without balls the frame is the fixed part (screens, blocks, turret): the reference for the cost a ball adds.
  if (ballsBefore > 0) PerBall(state, static_cast<double>(ballsBefore));
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["balls_end"] = static_cast<double>(game.LiveBalls());
  state.counters["blocks_end"] = static_cast<double>(game.Blocks());
  // With every item, the skills that strike by a share of a block's life can kill within a frame at 50,000
  // balls, and the kills split balls; the counters show it. The steady frames must stay steady.
  if (items != Items::kAll && (game.LiveBalls() != ballsBefore || game.Blocks() != blocksBefore))
    state.SkipWithError("balls or blocks changed during the steady frames");
}

void BM_GameFrame(benchmark::State& state) {
  SteadyFrames(state, state.range(1) ? Items::kSix : Items::kNone);
}
void BM_GameFrameAllItems(benchmark::State& state) {
  SteadyFrames(state, Items::kAll);
}

// The frame at the end of a volley in which every ball's lifetime runs out at once: each goes back to the
// pool (switched off, on the layer "InPool") and leaves the turret's live list. The balls are spawned
// afresh from the pool, untimed, before each measured frame; a first volley, untimed, fills the pool, so
// that every measured frame is a volley's end of balls that have flown before, as in a game after its
// first volley (the first flight's start phase is the set-up's).
void BM_VolleyEndFrame(benchmark::State& state) {
  const int balls = static_cast<int>(state.range(0));
  BenchGame game;
  game.FillField();
  game.SpawnBalls(balls, -15.01f);
  game.Frame();
  for (auto _ : state) {
    state.PauseTiming();
    game.SpawnBalls(balls, -15.01f);
    state.ResumeTiming();
    game.RestoreLives();
    game.Frame();
  }
  PerBall(state, balls);
  if (game.LiveBalls() != 0) state.SkipWithError("balls outlived the volley's end");
}

// Setting the scene up: the turret spawns N balls into the field (the pool instantiates every one from the
// ball template) and the frame that starts them.
void BM_SceneSetup(benchmark::State& state) {
  const int balls = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<BenchGame>();
    game->FillField();
    state.ResumeTiming();
    game->SpawnBalls(balls, kLongFlight);
    game->Frame();
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  PerBall(state, balls);
}

// Tearing the scene down with N balls in it: the engine goes, and every object with it.
void BM_SceneTeardown(benchmark::State& state) {
  const int balls = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<BenchGame>();
    game->FillField();
    game->SpawnBalls(balls, kLongFlight);
    game->Frame();
    state.ResumeTiming();
    game.reset();
  }
  PerBall(state, balls);
}

// A fixed number of iterations belongs to a whole registration, so each size is registered on its own.
void Register(const char* name, void (*fn)(benchmark::State&), std::vector<int64_t> args,
              std::vector<std::string> argNames, int64_t iterations) {
  benchmark::RegisterBenchmark(name, fn)
      ->Args(args)
      ->ArgNames(argNames)
      ->Iterations(iterations)
      ->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool kRegistered = [] {
  for (int64_t skills : {0, 6}) {
    for (int64_t balls : {0, 100, 1000, 10000, 50000})
      Register("BM_GameFrame", BM_GameFrame, {balls, skills}, {"balls", "skills"}, FramesFor(balls));
  }
  for (int64_t balls : {1000, 10000, 50000})
    Register("BM_GameFrameAllItems", BM_GameFrameAllItems, {balls}, {"balls"}, FramesFor(balls));
  const std::pair<int64_t, int64_t> ends[] = {{1000, 50}, {10000, 10}, {50000, 4}};
  for (auto [balls, iterations] : ends)
    Register("BM_VolleyEndFrame", BM_VolleyEndFrame, {balls}, {"balls"}, iterations);
  const std::pair<int64_t, int64_t> scenes[] = {{1000, 10}, {10000, 4}, {50000, 2}};
  for (auto [balls, iterations] : scenes) {
    Register("BM_SceneSetup", BM_SceneSetup, {balls}, {"balls"}, iterations);
    Register("BM_SceneTeardown", BM_SceneTeardown, {balls}, {"balls"}, iterations);
  }
  return true;
}();

}  // namespace
