#pragma once
// Where the platform layer's own messages go. The game's logger installs itself here, so
// the platform's lines land in the same log as the game's.

#include <functional>
#include <string>

#include "vexel/events/Subscription.h"

namespace vexel {

/// Receives one finished line (no trailing newline).
using LogSinkFn = std::function<void(const std::string& line)>;

/// Writes a line of the platform layer: the observers see it, then the sink (standard error
/// until a sink is installed).
void logLine(const std::string& line);
/// Installs the sink; an empty function restores standard error.
void setLogSink(LogSinkFn sink);
/// True when a sink has taken the lines over from standard error.
bool hasLogSink();

/// Watches every line of the log without taking the sink's place (the headless driver's
/// capture, the log window). Dropping the token stops it.
Subscription addLogObserver(LogSinkFn observer);
/// Shows a line to the observers only. A logger that takes lines of its own (not through
/// logLine) calls it, so observers see those too.
void notifyLogObservers(const std::string& line);

}  // namespace vexel
