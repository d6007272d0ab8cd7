#pragma once
// nestora-server on a free port of loopback, for the end-to-end runs of the client.

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/TempDir.h"

namespace nestora::test {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// nestora-server on a free port of loopback, serving the build's content packs and, with the
/// source folder's price tables, the game page.
class LocalServer {
public:
    /// `config`: the text of a settings file for the server; none when empty.
    /// `content`: the folder of packs (and price tables) to serve; the build's packs when empty.
    explicit LocalServer(const TempDir& dir, const std::string& config = {},
                         const std::filesystem::path& content = {})
        : logFile_(dir / "server.log") {
        std::string configOption;
        if (!config.empty()) {
            std::ofstream(dir / "server.json") << config;
            configOption = " --config " + (dir / "server.json").string();
        }
        // From the source folder, where the game page finds its price tables (content/data/figures).
        const std::string command =
            "cd " NESTORA_SOURCE_DIR " && " + std::string(NESTORA_SERVER_PROGRAM) + " --port 0 --data-dir " +
            (dir / "server").string() + " --content " +
            (content.empty() ? std::string(NESTORA_BINARY_DIR "/packs") : content.string()) + configOption +
            " > " + logFile_.string() + " 2>&1 & echo $!";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return;
        char line[64] = {};
        if (fgets(line, sizeof line, pipe)) pid_ = std::atoi(line);
        pclose(pipe);
        const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
        for (int i = 0; i < 300 && port_ == 0; ++i) {
            std::smatch m;
            const std::string text = readFile(logFile_);
            if (std::regex_search(text, m, listening))
                port_ = std::stoi(m[1]);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~LocalServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Not our direct child (the shell started it); wait until it is gone.
            for (int i = 0; i < 100 && kill(pid_, 0) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    int port() const { return port_; }
    std::string log() const { return readFile(logFile_); }

private:
    std::filesystem::path logFile_;
    int pid_ = 0;
    int port_ = 0;
};

}  // namespace nestora::test
