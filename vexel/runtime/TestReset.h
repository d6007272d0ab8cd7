#pragma once
// The registry of resets: each class with process-wide state registers, in its own file, how
// that state goes back to a fresh start, so every test can begin clean by construction.

#include <cstdint>
#include <string>
#include <vector>

namespace vexel {

/// When a reset runs: first what owns the others (the start-up, screens, dialogs), then the
/// game's services, then what they all share (log, configuration, event buses, assets), last
/// the platform under them (clock, frame loop, stores).
enum class ResetStage : std::uint8_t { Owners, Services, Shared, Platform };

/// Registers one reset for the life of the program. Declare one at namespace scope, beside
/// the state it resets:
///     const vexel::TestReset resetsConnection{vexel::ResetStage::Services, &Connection::resetForTests};
class TestReset {
public:
    using Fn = void (*)();
    /// `file`: the registering source file (filled in where the reset is declared).
    TestReset(ResetStage stage, Fn reset, const char* file = __builtin_FILE());
};

/// Runs every registered reset, stage by stage, each stage in order of registration.
void resetEverything();

/// The source files whose resets registered, as the compiler named them. A file a static link
/// left out is missing here, and so is its reset.
std::vector<std::string> registeredResetFiles();

}  // namespace vexel
