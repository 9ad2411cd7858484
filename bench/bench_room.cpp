// The room's benchmarks; each piece of the room has its own file under bench_room/.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
