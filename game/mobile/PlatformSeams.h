#pragma once
// Connects the game's platform hooks to the running program's window and services.

namespace vexel {
class Engine;
}

namespace nestora {

/// Installs what the game's subsystems ask of the platform and of their landed neighbours:
/// the device facts, the native services (notification schedule, reachability, texts and lives
/// of the reminders), the support mail's texts and player id, the snapshot painter, the
/// connecting overlay's spinner, log-out and no-connection tip, and the mob server's progress
/// choice. Called once at start, before the start-up sequence runs.
void connectPlatformSeams(vexel::Engine& engine);
/// The part of connectPlatformSeams that needs no window: native services, mail, overlays.
void connectGameSources();

}  // namespace nestora
