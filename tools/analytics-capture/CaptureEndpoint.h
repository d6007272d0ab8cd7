#pragma once
// A loopback endpoint speaking the analytics collector's wire format, for tests and scripts.

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace nestora::tools {

/// Serves the collector ("/KEY/TYPE/", GET and the multipart POST), the app-start record
/// ("/track_app_start") and the statistics page ("/track.php") on 127.0.0.1. Each request
/// becomes one record (method, path, query, fields, files with field and file names), kept in
/// memory and appended to the log file as one JSON line; the answer is "ok", or 503 for a type
/// set to fail ("track_app_start" and "track.php" name the two other endpoints).
class CaptureEndpoint {
public:
    CaptureEndpoint(std::filesystem::path logFile, std::set<std::string> failingTypes);
    ~CaptureEndpoint();
    CaptureEndpoint(const CaptureEndpoint&) = delete;
    CaptureEndpoint& operator=(const CaptureEndpoint&) = delete;

    /// Binds the port (0: a free one) and serves on a thread of its own; false when it cannot.
    bool start(int port);
    void stop();
    int port() const { return port_; }
    /// The records so far, oldest first.
    std::vector<nlohmann::json> records() const;
    /// "http://127.0.0.1:PORT".
    std::string base() const;

private:
    void record(nlohmann::json entry);

    std::filesystem::path logFile_;
    std::set<std::string> failing_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<nlohmann::json> records_;
};

}  // namespace nestora::tools
