#pragma once
// The client's start from its command line, before any window exists.

#include <iosfwd>
#include <string>
#include <vector>

#include "game/mobile/ClientOptions.h"

namespace vexel {
class Engine;
}

namespace nestora {

/// What the command line decided: stop now with exitCode, or go on with options.
struct ClientStart {
    bool proceed = false;
    int exitCode = 0;
    ClientOptions options;
};

/// Reads the arguments after the program name. --help and --version print to out and stop
/// with 0; a bad command line prints the reason to err and stops with 2, and so does a
/// build without the test identities (NESTORA_TEST_IDENTITIES) given one (--device-id, --test-social).
ClientStart readCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// Points the platform services at what the options chose: the data and documents
/// folders, the seed of the random source, in headless runs a virtual clock starting at
/// --epoch, and the test identities: the source of the device id and the test social login.
void applyClientOptions(const ClientOptions& options);

/// The version line, such as "nestora 0.1.0 (build 1)".
std::string versionLine();

/// The game's start on an open engine: the splash, then the start-up chain.
void startGame(vexel::Engine& engine);

/// The whole client: reads the options, opens the engine and runs the game (or the demo).
int clientMain(int argc, char** argv);

}  // namespace nestora
