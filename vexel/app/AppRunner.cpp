#include "vexel/app/AppRunner.h"

#include <SDL.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "vexel/app/EngineScriptHost.h"
#include "vexel/app/FrameMarks.h"
#include "vexel/headless/ScriptRunner.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/LogSink.h"
#include "vexel/services/StorageFolder.h"
#include "vexel/text/VectorText.h"
#include "vexel/textures/UndrawnPixels.h"

namespace vexel {

namespace {

constexpr int kOwnMappingBytes = 1 << 20;

// One line per frame: the frame's number, then update and render times in milliseconds.
class FrameReport {
public:
    FrameReport(Engine& engine, const std::string& path) : out_(path) {
        if (!out_) {
            logLine("frame report: cannot write " + path);
            return;
        }
        out_ << "# frame update_ms render_ms\n";
        // A report of drawing needs every frame drawn.
        engine.setRenderEveryFrame(true);
        token_ = engine.onFrameTiming([this](const FrameTiming& t) {
            char line[96];
            std::snprintf(line, sizeof line, "%lld %.3f %.3f\n", static_cast<long long>(t.frame), t.updateMs,
                          t.renderMs);
            out_ << line;
        });
        // A mark holds one line: line breaks in its text would read as frames.
        FrameMarks::setSink([this](const std::string& text) {
            std::string line = text;
            for (char& c : line)
                if (c == '\n' || c == '\r') c = ' ';
            out_ << "# " << line << "\n";
        });
    }
    ~FrameReport() { FrameMarks::setSink(nullptr); }

private:
    std::ofstream out_;
    Subscription token_;
};

int runHeadless(EngineScriptHost& host, const RunOptions& options) {
    if (options.scriptFile.empty()) {
        FrameLoop::instance().stepFrame();
        return 0;
    }
    // Once the program has chosen its folders (its start ran).
    host.writeLogTo(StorageFolder::instance().documentsDir() / kHeadlessLogFile);
    return runScriptFile(options.scriptFile, host);
}

}  // namespace

std::filesystem::path builtAssetDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    const std::filesystem::path dir = std::filesystem::path(base).parent_path().parent_path() / "assets";
    SDL_free(base);
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path();
}

EngineOptions engineOptionsFor(const RunOptions& options) {
    EngineOptions e;
    e.window.headless = options.headless;
    // The stage is the window's size in points, as the screen is on a phone.
    if (options.width > 0 && options.height > 0) {
        e.window.width = e.window.designWidth = options.width;
        e.window.height = e.window.designHeight = options.height;
    } else {
        e.window.fitToScreen = !options.headless;
    }
    e.renderEveryFrame = !options.headless;
    return e;
}

int runEngineApp(const RunOptions& options, const std::function<void(Engine&)>& start) {
    // Pictures are large and short-lived on the heap (decoded, uploaded, given back). glibc raises
    // its threshold for mapping an allocation of its own to the size of each large block freed,
    // after which freed pixels stay in the heap for good; a fixed threshold keeps every block of
    // a megabyte or more in a mapping of its own, returned when it is freed.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    std::string error;
    auto engine = Engine::create(engineOptionsFor(options), &error);
    if (!engine) {
        logLine("engine: cannot start: " + error);
        return 1;
    }
    // The script sees every log line from here on, the start-up's included.
    std::unique_ptr<EngineScriptHost> host;
    if (options.headless) host = std::make_unique<EngineScriptHost>(*engine);
    std::unique_ptr<FrameReport> report;
    if (!options.frameReportFile.empty())
        report = std::make_unique<FrameReport>(*engine, options.frameReportFile);
    // What no frame draws needs no pixels in memory until a screenshot asks for them.
    keepUndrawnPixels(engine->renderEveryFrame());
    if (start) start(*engine);
    const int status = host ? runHeadless(*host, options) : engine->run();
    report.reset();
    host.reset();
    engine.reset();
    keepUndrawnPixels(true);
    // The fonts the labels opened, then video and events, which were started for the engine;
    // what SDL keeps beyond them goes too.
    VectorText::reset();
    SDL_Quit();
    return status;
}

}  // namespace vexel
