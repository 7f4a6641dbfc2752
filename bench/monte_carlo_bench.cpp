// Monte Carlo resampling: 10,000 runs over 5,000 closed trades, on one thread and on all cores.
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/monte_carlo.h"

namespace vt {
namespace {

void BM_MonteCarlo(benchmark::State& state) {
  std::vector<double> returns;
  for (int i = 0; i < 5000; ++i) returns.push_back((i * 7919 % 61) - 29.0);
  const MonteCarloAccount account{25000, 3000, 25, 780};
  const auto threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunMonteCarlo(returns, account, 10000, 1, threads));
  }
}
// 0: the machine's cores.
BENCHMARK(BM_MonteCarlo)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vt

BENCHMARK_MAIN();
