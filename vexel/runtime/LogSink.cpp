/*
 * Sends a line first to the observers and then to the one installed sink, or to standard error
 * without one.
 */
#include "vexel/runtime/LogSink.h"
#include "vexel/runtime/TestReset.h"

#include <cstdio>

#include "vexel/runtime/ListenerList.h"

namespace vexel {

namespace {
LogSinkFn& installedSink() {
    static LogSinkFn sink;
    return sink;
}

ListenerList<void(const std::string&)>& observers() {
    static ListenerList<void(const std::string&)> list;
    return list;
}
}  // namespace

void logLine(const std::string& line) {
    // Observers have no part in the choice of output below, so adding one does not silence
    // standard error.
    notifyLogObservers(line);
    if (auto& sink = installedSink()) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void setLogSink(LogSinkFn sink) {
    installedSink() = std::move(sink);
}

bool hasLogSink() {
    return static_cast<bool>(installedSink());
}

Subscription addLogObserver(LogSinkFn observer) {
    return observers().add(std::move(observer));
}

void notifyLogObservers(const std::string& line) {
    observers().emit(line);
}

namespace {
// Only the sink is put back; observers stay until their tokens are dropped.
const TestReset resetsLogSink{ResetStage::Platform, [] { setLogSink(nullptr); }};
}  // namespace

}  // namespace vexel
