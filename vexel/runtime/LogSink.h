#pragma once
// Where the platform layer's own messages go. The game's logger installs itself here, so
// the platform's lines land in the same log as the game's.

#include <functional>
#include <string>

namespace vexel {

/// Receives one finished line (no trailing newline).
using LogSinkFn = std::function<void(const std::string& line)>;

/// Writes a line of the platform layer (to standard error until a sink is installed).
void logLine(const std::string& line);
/// Installs the sink; an empty function restores standard error.
void setLogSink(LogSinkFn sink);

}  // namespace vexel
