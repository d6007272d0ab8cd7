#pragma once
// Marks written between the lines of the headless frame report.

#include <functional>
#include <string>

namespace vexel {

/// Where a mark goes while a frame report is being written; without one, marks have nowhere
/// to go. The report installs itself for its lifetime.
class FrameMarks final {
public:
    FrameMarks() = delete;
    using Sink = std::function<void(const std::string& text)>;
    static void setSink(Sink sink) { sink_() = std::move(sink); }
    /// Writes "# " + text as a line of the report; false when no report is written.
    static bool mark(const std::string& text) {
        if (!sink_()) return false;
        sink_()(text);
        return true;
    }

private:
    static Sink& sink_() {
        static Sink sink;
        return sink;
    }
};

}  // namespace vexel
