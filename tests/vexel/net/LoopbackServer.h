#pragma once
// A real HTTP server on 127.0.0.1 (a free port) running on its own thread for the duration of a test.

#include <httplib.h>

#include <string>
#include <thread>

namespace vexel::test {

/// Routes are added to server() before start(); stop() (or the destructor) ends it.
class LoopbackServer {
public:
    ~LoopbackServer() { stop(); }
    httplib::Server& server() { return server_; }
    /// Binds a free port and starts serving; returns false when no port could be bound.
    bool start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
        return true;
    }
    void stop() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace vexel::test
