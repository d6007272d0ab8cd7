#pragma once
// The headless script commands that play a level as a player does.

#include <string>

namespace vexel {
class ScriptHost;
}

namespace nestora {

/// Script commands around a level in play:
///   play-level N|test [FILE]   opens the start dialog of map level N (closing one that is
///                              open), plays as its play button does, and returns once play has
///                              begun (after the goal notice); fails after 60 s without it.
///                              FILE, a level-data JSON, stands in for N's data from then on.
///   expect-level-end won|lost [MS]
///                              waits (10 s by default) for the level's result banner and checks
///                              its outcome.
///   frame-mark TEXT            writes "# TEXT" into the frame report.
class LevelCommands final {
public:
    LevelCommands() = delete;
    static void registerCommands();
    static std::string playLevel(const std::string& arguments, vexel::ScriptHost& host);
    static std::string expectLevelEnd(const std::string& arguments, vexel::ScriptHost& host);
    static std::string frameMark(const std::string& text);
};

}  // namespace nestora
