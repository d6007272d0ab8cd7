// The start-up group's load time: read from its files (with and without writing its cache)
// and read back from "cache/launch_game.bin". The content is the built asset tree, unpacked
// for one texture scale the way the content update lays it out on a device.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/AssetLib.h"
#include "game/mobile/Config.h"
#include "game/utils/AssetLoader.h"
#include "game/utils/Log.h"
#include "game/utils/cache/AssetsCache.h"
#include "tests/support/OneScaleCopy.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/services/NativeAlert.h"
#include "vexel/services/StorageFolder.h"
#include "vexel/text/BitmapFont.h"

namespace {

namespace fs = std::filesystem;

// NESTORA_ASSETS, else the tree beside the bench folder of the build.
fs::path builtAssets() {
    if (const char* env = std::getenv("NESTORA_ASSETS")) return env;
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
}

struct Content {
    fs::path data;
    size_t files = 0;
    Content() {
        char pattern[] = "/tmp/nestora-bench-XXXXXX";
        data = mkdtemp(pattern);
        nestora::test::copyOneScale(builtAssets(), data / "assets", "SD");
        for (const auto& e : fs::recursive_directory_iterator(data / "assets")) files += e.is_regular_file();
    }
    ~Content() {
        std::error_code ec;
        fs::remove_all(data, ec);
    }
};

Content& content() {
    static Content c;
    return c;
}

void newRun() {
    nestora::AssetLoader::resetInstance();
    nestora::AssetLib::reset();
    vexel::FontRegistry::reset();
    vexel::NativeAlert::reset();
    nestora::Log::resetForTests();
    nestora::Config::contentDir = content().data / "assets";
    nestora::Config::assetScaleFactor = 1;
    vexel::StorageFolder::instance().configure(content().data, content().data / "documents", true);
}

bool loadStartUp() {
    bool done = false;
    nestora::AssetLoader::instance().loadForBegin([&] { done = true; });
    for (int i = 0; i < 1'000'000 && !done; ++i) vexel::FrameLoop::instance().stepFrame();
    return done;
}

void report(benchmark::State& state) {
    state.counters["files"] = static_cast<double>(content().files);
    state.counters["textures"] =
        static_cast<double>(nestora::AssetLib::getAssetManager().getTextureAtlasNames().size());
    std::error_code ec;
    const auto file = content().data / "cache" / "launch_game.bin";
    state.counters["cacheMB"] =
        fs::exists(file, ec) ? static_cast<double>(fs::file_size(file, ec)) / 1048576.0 : 0;
}

// The first run: every file read and decoded, then the cache written.
void BM_StartUpFromFilesWritingTheCache(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        newRun();
        nestora::AssetsCache::clear();
        state.ResumeTiming();
        if (!loadStartUp()) state.SkipWithError("the group never completed");
    }
    report(state);
}
BENCHMARK(BM_StartUpFromFilesWritingTheCache)->Unit(benchmark::kMillisecond);

// Files alone: the disk reports no room, so no cache is written.
void BM_StartUpFromFiles(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        newRun();
        nestora::AssetsCache::clear();
        vexel::StorageFolder::instance().setFreeSpaceOverride(0);
        state.ResumeTiming();
        if (!loadStartUp()) state.SkipWithError("the group never completed");
    }
    vexel::StorageFolder::instance().setFreeSpaceOverride(std::nullopt);
    report(state);
}
BENCHMARK(BM_StartUpFromFiles)->Unit(benchmark::kMillisecond);

// Every later run: the group from its cache file.
void BM_StartUpFromCache(benchmark::State& state) {
    newRun();
    nestora::AssetsCache::clear();
    loadStartUp();
    for (auto _ : state) {
        state.PauseTiming();
        newRun();
        state.ResumeTiming();
        if (!loadStartUp()) state.SkipWithError("the group never completed");
    }
    report(state);
}
BENCHMARK(BM_StartUpFromCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
