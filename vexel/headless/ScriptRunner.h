#pragma once
// Plays a parsed script against a host, stopping at the first step that fails.

#include <string>

#include "vexel/headless/Script.h"
#include "vexel/headless/ScriptHost.h"

namespace vexel {

/// How a run ended; `exitCode` is the headless program's exit status.
struct ScriptResult {
    bool ok = true;
    int line = 0;         // the failing command's line
    std::string message;  // "line 7: expect-log ready: no log line contains \"ready\""
    int exitCode() const { return ok ? 0 : 1; }
};

/// Runs commands in order. `wait-for` looks only at log lines after the one the previous
/// `wait-for` matched, so waiting twice for the same text waits for two lines.
class ScriptRunner {
public:
    static constexpr int kFramesPerSecond = 30;

    explicit ScriptRunner(ScriptHost& host) : host_(host) {}
    ScriptResult run(const std::vector<ScriptCommand>& commands);
    /// Parses and runs; a parse error is a failure naming its line.
    ScriptResult run(const ScriptParse& parsed);

private:
    /// Empty on success, otherwise why the step failed.
    std::string step(const ScriptCommand& cmd, bool& stop);
    std::string waitFor(const ScriptCommand& cmd);
    bool logContains(const std::string& text, size_t from, size_t* at) const;

    ScriptHost& host_;
    size_t logCursor_ = 0;
};

/// Loads and runs a script file, logging how it ended; returns the exit status (0 or 1).
int runScriptFile(const std::string& path, ScriptHost& host);

}  // namespace vexel
