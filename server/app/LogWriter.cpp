#include "server/app/LogWriter.h"

#include "server/storage/ThreadName.h"

namespace nestora::server {

namespace {

// Appends the line with its control characters written as \xNN: text from requests (a command
// name, a path) can then never start a line of its own or rewrite the terminal.
void appendEscaped(std::string& out, const std::string& line) {
    static const char* const kHex = "0123456789ABCDEF";
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
            continue;
        }
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
}

}  // namespace

LogWriter::LogWriter(std::FILE* out, bool flushEveryLine) : out_(out), flushEveryLine_(flushEveryLine) {
    if (!flushEveryLine_) flusher_ = std::thread([this] { flushLoop(); });
}

LogWriter::~LogWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (flusher_.joinable()) flusher_.join();
    flush();
}

void LogWriter::write(const std::string& line) {
    std::lock_guard lock(mutex_);
    appendEscaped(pending_, line);
    pending_ += '\n';
    if (flushEveryLine_) {
        std::fwrite(pending_.data(), 1, pending_.size(), out_);
        std::fflush(out_);
        pending_.clear();
    }
}

void LogWriter::flush() {
    std::string lines;
    {
        std::lock_guard lock(mutex_);
        lines.swap(pending_);
    }
    // Written outside the lock so that callers of write() never wait for the stream.
    if (!lines.empty()) std::fwrite(lines.data(), 1, lines.size(), out_);
    std::fflush(out_);
}

void LogWriter::flushLoop() {
    nameThisThread("log-flusher");
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, kFlushEvery);
        if (pending_.empty()) continue;
        lock.unlock();
        flush();
        lock.lock();
    }
}

}  // namespace nestora::server
