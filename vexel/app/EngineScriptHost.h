#pragma once
// Headless scripts played against the running engine on the virtual clock.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vexel/app/Engine.h"
#include "vexel/headless/ScriptHost.h"
#include "vexel/runtime/Stopwatch.h"

namespace vexel {

/// The ScriptHost of the real program: frames go through the shared frame loop (30 a
/// second of virtual time), pointers and keys through the engine's input routing, log lines
/// come from the platform log (captured from construction on).
class EngineScriptHost : public ScriptHost {
public:
    /// Real time waited for network and file work before one frame, at most.
    static constexpr double kIoWaitLimitMs = 10000;
    /// Real time without a byte or a new request after which work in flight is quiet: frames no
    /// longer wait for it until it moves again.
    static constexpr double kQuietAfterMs = 20000;

    explicit EngineScriptHost(Engine& engine);

    void advanceMs(int64_t ms) override;
    void advanceFrames(int64_t frames) override;
    void waitForIo() override;
    void pointerDown(Point window) override;
    void pointerMove(Point window) override;
    void pointerUp(Point window) override;
    void finger(int id, FingerStep step, Point window) override;
    std::optional<Point> findTouchable(const std::string& name) override;
    Point stageToWindow(Point stage) override;
    bool isVisible(const std::string& name) override;
    void key(const std::string& name) override;
    void text(const std::string& text) override;
    void activate() override;
    void deactivate() override;
    void resize(int width, int height) override;
    bool screenshot(const std::string& path, std::string& error) override;
    const std::vector<std::string>& logLines() const override { return lines_; }
    void quit() override { quit_ = true; }
    void closeWindow() override;
    /// Writes every log line so far to `file`, then each new one as it comes, so a script that
    /// fails or a client that is killed leaves its log behind.
    void writeLogTo(const std::filesystem::path& file);
    bool quitRequested() const { return quit_; }

private:
    void pointer(InputEvent::Kind kind, Point window, int touchId = 0);
    bool stillQuiet() const;
    void noteActivity();

    Engine& engine_;
    std::vector<std::string> lines_;
    std::ofstream logFile_;
    Subscription logToken_;
    bool quit_ = false;
    bool quiet_ = false;
    uint64_t seenActivity_ = 0;  // the HTTP client's activity count last seen
    Stopwatch sinceActivity_;    // real time since it last changed
};

/// The first node named `name` in drawing order below `root` that shows (it and its
/// ancestors visible with alpha above 0); with `touchable`, also reachable by touches.
DisplayNode* findShownNode(DisplayNode& root, const std::string& name, bool touchable);

}  // namespace vexel
