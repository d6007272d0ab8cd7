#pragma once
// The real nestora-server program started by a test, with the settings of a load run.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace nestora::server::test {

namespace fs = std::filesystem;

inline const fs::path kServer = fs::path(NESTORA_BINARY_DIR) / "server" / "nestora-server";
inline const fs::path kLoadTool = fs::path(NESTORA_BINARY_DIR) / "tools" / "loadtest" / "nestora-loadtest";

// A running server whose stdout the test reads.
/// A running server whose stdout the test reads (`extra`: more options of its command line).
struct ServerProcess {
    pid_t pid = -1;
    FILE* out = nullptr;

    // The load runs faster than any player, so the server's rate limits are turned off; the
    // store's threads ask for the real-time priority of a load run (where it is refused, the
    // server logs that and runs as it would without). Its VK players have no network to prove
    // their ids, and the server no VK application: their first logins are taken unproven.
    void start(const fs::path& dataDir, int port, const std::vector<std::string>& extra = {}) {
        const fs::path config = dataDir.parent_path() / "server.json";
        if (!fs::exists(config)) {
            FILE* file = std::fopen(config.c_str(), "w");
            ASSERT_NE(file, nullptr);
            std::fputs(
                R"({"game_requests_per_minute": 0, "game_requests_per_minute_by_address": 0, "min_level_seconds": 0,
                    "storage_thread_priority": 10, "unproven_networks": ["vk"]})",
                file);
            std::fclose(file);
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            const std::string portText = std::to_string(port);
            const std::string content = (fs::path(NESTORA_SOURCE_DIR) / "content").string();
            std::vector<std::string> words = {kServer.string(), "--port",         portText,
                                              "--data-dir",     dataDir.string(), "--content",
                                              content,          "--config",       config.string()};
            words.insert(words.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            execv(kServer.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        out = fdopen(fds[0], "r");
        ASSERT_NE(out, nullptr);
    }

    // The port from "listening on HOST:PORT", or -1 when the server ended first. The rest of
    // the log is not read: the pipe is closed so that a full pipe never holds the server up.
    int waitListening() {
        char line[512];
        int port = -1;
        while (port < 0 && std::fgets(line, sizeof line, out) != nullptr) {
            const std::string text(line);
            if (text.rfind("listening on ", 0) == 0) port = std::stoi(text.substr(text.rfind(':') + 1));
        }
        std::fclose(out);
        out = nullptr;
        return port;
    }

    void kill9() {
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the server stopped by itself with status " << status;
        pid = -1;
    }

    ~ServerProcess() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (out != nullptr) std::fclose(out);
    }
};

}  // namespace nestora::server::test
