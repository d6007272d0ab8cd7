#pragma once
// nestora-server on a free port of loopback, for the end-to-end runs of the client.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace nestora::test {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// nestora-server on a free port of loopback, serving the build's content packs and, with the
/// source folder's price tables, the game page. It dies with the test, however the test ends.
class LocalServer {
public:
    /// `config`: the text of a settings file for the server; none when empty.
    /// `content`: the folder of packs (and price tables) to serve; the build's packs when empty.
    explicit LocalServer(const TempDir& dir, const std::string& config = {},
                         const std::filesystem::path& content = {})
        : logFile_(dir / "server.log") {
        std::vector<std::string> arguments{
            "--port",     "0",
            "--data-dir", (dir / "server").string(),
            "--content",  content.empty() ? std::string(NESTORA_BINARY_DIR "/packs") : content.string()};
        if (!config.empty()) {
            std::ofstream(dir / "server.json") << config;
            arguments.insert(arguments.end(), {"--config", (dir / "server.json").string()});
        }
        // From the source folder, where the game page finds its price tables (content/data/figures).
        process_ = std::make_unique<ChildProcess>(NESTORA_SERVER_PROGRAM, arguments,
                                                  ChildProcess::Options{NESTORA_SOURCE_DIR, logFile_});
        // The server says when it listens; a loaded machine only makes that later. It may also
        // give up (its log says why), which ends the wait at once.
        const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kStartLimitSeconds);
        while (port_ == 0 && !process_->hasExited() && std::chrono::steady_clock::now() < deadline) {
            std::smatch m;
            const std::string text = readFile(logFile_);
            if (std::regex_search(text, m, listening))
                port_ = std::stoi(m[1]);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    /// Stops the server (SIGTERM, SIGKILL if it hangs) and waits until it is gone.
    ~LocalServer() = default;
    int port() const { return port_; }
    std::string log() const { return readFile(logFile_); }
    /// True once a line of the log holds `part`. The server writes its log lines in batches, a
    /// fraction of a second late: this waits up to two seconds for it.
    bool logged(const std::string& part) const {
        for (int i = 0; i < 100; ++i) {
            if (log().find(part) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

private:
    /// Only a bound for a server that neither listens nor exits.
    static constexpr int kStartLimitSeconds = 180;

    std::filesystem::path logFile_;
    std::unique_ptr<ChildProcess> process_;
    int port_ = 0;
};

}  // namespace nestora::test
