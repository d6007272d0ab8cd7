#pragma once
// The log lines a server under test writes, kept for the test to read.

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/HttpFront.h"

namespace nestora::server::test {

/// Collects the lines written through `writer()`, from any of the server's threads. Declare it
/// before the server it listens to: the server's threads write until the server stops.
class LogLines {
public:
    LogFn writer() {
        return [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        };
    }

    /// Every line so far, in the order written.
    std::vector<std::string> all() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    /// How many lines so far contain `part`.
    long count(std::string_view part) const {
        std::lock_guard lock(mutex_);
        return std::count_if(lines_.begin(), lines_.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    bool contains(std::string_view part) const { return count(part) > 0; }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace nestora::server::test
