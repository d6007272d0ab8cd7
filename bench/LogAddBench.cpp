// The cost of one log line once the log is full and every line cuts its front.
#include <benchmark/benchmark.h>

#include <string>

#include "game/utils/Log.h"

namespace {

void BM_LogAddAtCap(benchmark::State& state) {
    nestora::Log::resetForTests();
    auto& log = nestora::Log::getInstanse();
    const std::string filler(100, 'x');
    while (log.length() < nestora::Log::MAX_CARACTERS) nestora::Log::add(filler);
    int i = 0;
    for (auto _ : state) nestora::Log::add("[Connection] reply", i++, "level", 3, "user_id", "12345");
    nestora::Log::resetForTests();
}
BENCHMARK(BM_LogAddAtCap);

}  // namespace

BENCHMARK_MAIN();
