#pragma once
// The HTTP front of the server: owns the listening socket and the routes the services register.

#include <httplib.h>

#include "server/http/BoundedHttpServer.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace nestora::server {

/// Receives one log line.
using LogFn = std::function<void(const std::string&)>;

/// Listens on one address and hands requests to registered routes (httplib patterns); serving runs
/// on httplib's worker threads, and so do the log calls (the log function must be thread-safe).
/// Unknown paths answer 404.
class HttpFront {
public:
    using Handler = httplib::Server::Handler;
    /// Largest request body accepted (uploads of logs are far smaller).
    static constexpr size_t kMaxBodyBytes = 32u << 20;
    /// Worker threads serving connections.
    static constexpr size_t kWorkers = 128;
    /// Requests served on one kept-alive connection before the server closes it.
    static constexpr size_t kKeepAliveRequests = 10000;
    /// Connection attempts the listening socket queues: a crowd of clients reconnecting at once
    /// must not overflow it (a refused attempt is retried only a second later).
    static constexpr int kAcceptQueue = 1024;

    explicit HttpFront(LogFn log = {});
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    void get(const std::string& pattern, Handler handler);
    void post(const std::string& pattern, Handler handler);
    /// A POST route of URL-encoded forms up to `kMaxBodyBytes`: the handler finds the fields
    /// in `params` as with `post`. (httplib's own form reading stops at 8 KiB, a limit fixed
    /// when the library was built; a long-time player's login is larger.)
    void postForm(const std::string& pattern, Handler handler);

    /// Bounds on each connection; takes effect for connections accepted afterwards.
    void setConnectionLimits(const ConnectionLimits& limits) { server_.setLimits(limits); }
    /// The accept queue the system gave the listening socket (-1 before start()).
    int acceptQueue() const { return server_.acceptQueue(); }

    /// Binds host:port (0 picks a free port) and starts serving. Returns the bound port, or -1.
    int start(const std::string& host, int port);
    /// Stops serving and waits for the serving thread; safe to call twice.
    void stop();
    bool running() const { return thread_.joinable(); }
    int port() const { return port_; }

private:
    BoundedHttpServer server_;
    std::thread thread_;
    LogFn log_;
    int port_ = -1;
};

}  // namespace nestora::server
