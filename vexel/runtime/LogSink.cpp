#include "vexel/runtime/LogSink.h"

#include <cstdio>

namespace vexel {

namespace {
LogSinkFn& installedSink() {
    static LogSinkFn sink;
    return sink;
}
}  // namespace

void logLine(const std::string& line) {
    if (auto& sink = installedSink()) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void setLogSink(LogSinkFn sink) { installedSink() = std::move(sink); }

}  // namespace vexel
