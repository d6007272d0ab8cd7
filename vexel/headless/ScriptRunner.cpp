/*
 * Plays script commands in order on a ScriptHost and turns the first failure into a message and an
 * exit status. Each step gives back an empty string for success or a reason, and the run loop puts
 * the line number and the command's source in front of that reason. The log cursor is the only
 * runner state that one step leaves for a later one: wait-for reads and moves it, while the log
 * expectations search the whole log. Loading a file and reporting the verdict are wrapped around
 * this at the end.
 */
#include "vexel/headless/ScriptRunner.h"

#include <cstdio>

#include "vexel/headless/ScriptExtensions.h"
#include "vexel/runtime/LogSink.h"

namespace vexel {

using Op = ScriptCommand::Op;

ScriptResult ScriptRunner::run(const ScriptParse& parsed) {
    if (!parsed.ok()) return {false, parsed.errorLine, parsed.error};
    return run(parsed.commands);
}

ScriptResult ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    // A runner can be used again: each run lets wait-for start at the oldest line in the host's
    // log, so lines logged before the run can match too.
    logCursor_ = 0;
    for (const ScriptCommand& cmd : commands) {
        bool stop = false;
        const std::string why = step(cmd, stop);
        if (!why.empty())
            return {false, cmd.line, "line " + std::to_string(cmd.line) + ": " + cmd.source + ": " + why};
        // Ending on purpose is a success: the commands after this one are skipped and the default
        // result, ok, is returned.
        if (stop) break;
    }
    return {};
}

std::string ScriptRunner::step(const ScriptCommand& cmd, bool& stop) {
    const Point at{cmd.x, cmd.y};
    switch (cmd.op) {
        case Op::Wait:
            host_.waitForIo();
            host_.advanceMs(cmd.number);
            return {};
        case Op::Frames:
            host_.waitForIo();
            host_.advanceFrames(cmd.number);
            return {};
        case Op::WaitFor:
            return waitFor(cmd);
        case Op::Tap:
            // No frame is advanced between the two calls. A script that needs the pointer held for
            // a while uses Press, then Wait or Frames, then Release.
            host_.pointerDown(at);
            host_.pointerUp(at);
            return {};
        case Op::Press:
            host_.pointerDown(at);
            return {};
        case Op::Move:
            host_.pointerMove(at);
            return {};
        case Op::Release:
            host_.pointerUp(at);
            return {};
        case Op::TapName: {
            // Looked up once, when the step runs: the object must already be there, as this step
            // does not wait for it.
            const auto centre = host_.findTouchable(cmd.text);
            if (!centre) return "no visible touchable object named \"" + cmd.text + "\"";
            host_.pointerDown(*centre);
            host_.pointerUp(*centre);
            return {};
        }
        case Op::Key:
            host_.key(cmd.text);
            return {};
        case Op::Type:
            host_.text(cmd.text);
            return {};
        case Op::Deactivate:
            host_.deactivate();
            return {};
        case Op::Activate:
            host_.activate();
            return {};
        case Op::Resize:
            host_.resize(static_cast<int>(cmd.number), static_cast<int>(cmd.number2));
            return {};
        case Op::Shot: {
            std::string error;
            // The text in front of the error keeps the reason non-empty, since an empty string
            // would count as success.
            if (!host_.screenshot(cmd.text, error))
                return "no screenshot: " + (error.empty() ? "unknown error" : error);
            return {};
        }
        case Op::ExpectLog:
            if (!logContains(cmd.text, 0, nullptr)) return "no log line contains \"" + cmd.text + "\"";
            return {};
        case Op::ExpectNoLog:
            // A matching line from long before this step fails it as well; lines logged later are
            // not covered.
            if (logContains(cmd.text, 0, nullptr)) return "a log line contains \"" + cmd.text + "\"";
            return {};
        case Op::ExpectName:
            if (!host_.isVisible(cmd.text)) return "no visible object named \"" + cmd.text + "\"";
            return {};
        case Op::ExpectNoName:
            if (host_.isVisible(cmd.text)) return "an object named \"" + cmd.text + "\" is visible";
            return {};
        case Op::Quit:
            host_.quit();
            stop = true;
            return {};
        case Op::CloseWindow:
            host_.closeWindow();
            stop = true;
            return {};
        case Op::Extension: {
            const auto* extension = ScriptExtensions::find(cmd.name);
            // The handler that takes the host wins when an extension has both. Whatever a handler
            // returns is used as the step's result, so it must return an empty string for success.
            if (extension && extension->hostHandler) return extension->hostHandler(cmd.text, host_);
            if (!extension || !extension->handler) return "no command \"" + cmd.name + "\"";
            return extension->handler(cmd.text);
        }
    }
    // Each case above returns, so only an op without a case of its own gets here.
    return "unknown command";
}

std::string ScriptRunner::waitFor(const ScriptCommand& cmd) {
    // Frames are counted rather than milliseconds summed, so 30 frames are exactly 1000 ms.
    for (int64_t frames = 0;; ++frames) {
        size_t at = 0;
        // The log is searched before the time is checked, so a line that is already there succeeds
        // without running a frame, even with a limit of 0 ms.
        if (logContains(cmd.text, logCursor_, &at)) {
            // The lines before the match are passed over too: a match at index 4 makes the next
            // wait-for start at 5. A timeout leaves the cursor alone.
            logCursor_ = at + 1;
            return {};
        }
        // Both sides are scaled to stay in whole numbers, which rounds the limit up to full
        // frames: 50 ms gives 1500, so one frame (1000) is not enough and the wait ends after two
        // (2000).
        if (frames * 1000 >= cmd.number * kFramesPerSecond)
            return "no log line contained \"" + cmd.text + "\" within " + std::to_string(cmd.number) + " ms";
        host_.waitForIo();
        host_.advanceFrames(1);
    }
}

// A start at or past the end finds nothing, as happens when wait-for has just matched the newest
// line. `at` may be null and is written only on a match.
bool ScriptRunner::logContains(const std::string& text, size_t from, size_t* at) const {
    const auto& lines = host_.logLines();
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].find(text) != std::string::npos) {
            if (at) *at = i;
            return true;
        }
    }
    return false;
}

int runScriptFile(const std::string& path, ScriptHost& host) {
    ScriptRunner runner(host);
    const ScriptResult result = runner.run(loadScript(path));
    const std::string verdict =
        result.ok ? "script: " + path + " passed" : "script: " + path + " failed: " + result.message;
    // Logged after the run is over, so the verdict cannot satisfy or break a log expectation of
    // the same script.
    logLine(verdict);
    // The game's log may have taken the log over: whoever ran the script must still see why it failed.
    if (!result.ok && hasLogSink()) std::fprintf(stderr, "%s\n", verdict.c_str());
    return result.exitCode();
}

}  // namespace vexel
