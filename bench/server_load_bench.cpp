// The hosted backend under load: the real chroma_volley_server (release build) on a loopback port with a
// database file, 200 clients at once, each logging in and making 50 mixed reads and writes, every write
// synced to disk before its answer. Left out: TLS and a real network's latency.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "server/server_load.h"
#include "test_server.h"

namespace {

void BM_ServerLoad(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  const std::string readers = std::to_string(state.range(1));
  double requests = 0, seconds = 0, p50 = 0, p99 = 0, errors = 0, lost = 0;
  std::uint32_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    cv_test::TestServer server({"--address-logins", "0", "--address-writes", "0", "--readers", readers});
    if (!server.Running()) {
      state.SkipWithError("the server did not start");
      return;
    }
    state.ResumeTiming();
    cv_test::LoadFigures figures = cv_test::RunServerLoad(server.Port(), clients, 50, seed++);
    state.PauseTiming();
    requests += static_cast<double>(figures.requests);
    seconds += figures.seconds;
    p50 = std::max(p50, figures.p50Ms);
    p99 = std::max(p99, figures.p99Ms);
    errors += static_cast<double>(figures.errors);
    lost += static_cast<double>(figures.lostWrites);
    if (!figures.problems.empty()) state.SetLabel(figures.problems.front());
    server.Stop();
    state.ResumeTiming();
  }
  state.counters["requests_per_s"] = requests / seconds;
  state.counters["p50_ms"] = p50;
  state.counters["p99_ms"] = p99;
  state.counters["errors"] = errors;
  state.counters["lost_writes"] = lost;
}
BENCHMARK(BM_ServerLoad)
    ->ArgNames({"clients", "readers"})
    ->Args({200, 4})
    ->Args({200, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
