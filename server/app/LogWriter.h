#pragma once
// The server's log output: one line per call, written in batches.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace nestora::server {

/// Writes log lines to a stream without a system call per line: lines are buffered and a
/// background thread flushes them within `kFlushEvery` of being written. With
/// `flushEveryLine` each line is flushed before `write` returns (for an operator who tails
/// the log through a crash). Lines buffered when the process is killed are lost. Control
/// characters in a line are written as \xNN, so every call is exactly one line of the log.
class LogWriter {
public:
    static constexpr auto kFlushEvery = std::chrono::milliseconds(100);

    LogWriter(std::FILE* out, bool flushEveryLine);
    ~LogWriter();
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    void write(const std::string& line);
    void flush();

private:
    void flushLoop();

    std::FILE* out_;
    bool flushEveryLine_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string pending_;
    bool stopping_ = false;
    std::thread flusher_;
};

}  // namespace nestora::server
