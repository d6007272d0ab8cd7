#pragma once
// The program around the engine: the window until it is closed, or a headless run that
// plays a script on the virtual clock.

#include <filesystem>
#include <functional>

#include "vexel/app/Engine.h"
#include "vexel/app/RunOptions.h"

namespace vexel {

/// Opens the engine the options ask for (headless at --size, the window otherwise), then
/// calls `start` (what the program shows: the game's start-up or the demo; may be empty).
/// Headless: plays --script (without one, runs a single frame), writing --frame-report;
/// returns the script's exit status (0 passed, 1 failed); the run's log lines go to
/// kHeadlessLogFile as they come. Window: runs until closed, 0.
/// A window that cannot be opened is 1, logged.
int runEngineApp(const RunOptions& options, const std::function<void(Engine&)>& start = {});

/// The file in the documents folder that a headless run writes its log to, line by line.
inline constexpr const char* kHeadlessLogFile = "HeadlessLog.txt";

/// The asset tree the content build puts next to the program's folder (build/<preset>/assets);
/// empty when there is none.
std::filesystem::path builtAssetDir();

/// The window options of a command line.
EngineOptions engineOptionsFor(const RunOptions& options);

}  // namespace vexel
