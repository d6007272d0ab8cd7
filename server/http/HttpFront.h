#pragma once
// The HTTP front of the server: owns the listening socket and the routes the services register.

#include <cstddef>
#include <memory>
#include <string>

#include "server/http/ConnectionLimits.h"
#include "server/http/HttpMessage.h"
#include "server/http/HttpRoutes.h"

namespace nestora::server {

/// Listens on one address and hands whole requests to the registered routes. Connections are
/// served by events on a small pool of threads: one that waits for its client, or sends to a
/// slow one, holds no thread. A route's handler runs on a pool thread once its request is
/// whole; it may block (holding its thread), or answer later from another thread
/// (`postLater`). The log function is called from any of those threads and must be
/// thread-safe. Unknown paths answer 404.
class HttpFront {
public:
    using Handler = HttpRoutes::Handler;
    /// Largest request body a route takes unless it names its own limit.
    static constexpr size_t kMaxBodyBytes = 1u << 20;
    /// Threads for a front whose handlers wait (a command on a database that answers in round
    /// trips): enough that handlers waiting do not hold up the rest. Without `setThreads` a
    /// front has one thread a processor it may run on: its handlers hold no thread while they
    /// wait for the store (`HttpRoutes::LaterHandler`), and more threads only wake each other.
    static constexpr int kThreadsForWaitingHandlers = 64;
    /// Connection attempts the listening socket queues: a crowd of clients reconnecting at once
    /// must not overflow it (a refused attempt is retried only a second later).
    static constexpr int kAcceptQueue = 1024;

    explicit HttpFront(LogFn log = {});
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    /// Routes are added before start().
    void get(const std::string& pattern, Handler handler);
    /// A POST route: URL-encoded form fields come in `params`, multipart parts in `parts`. A
    /// body above `maxBodyBytes` is refused with 413 before it is read, and the connection
    /// closes.
    void post(const std::string& pattern, Handler handler, size_t maxBodyBytes = kMaxBodyBytes);

    /// A POST route whose handler answers later (`HttpRoutes::LaterHandler`), holding no thread
    /// while it waits.
    void postLater(const std::string& pattern, HttpRoutes::LaterHandler handler,
                   size_t maxBodyBytes = kMaxBodyBytes);
    /// How many threads serve the front (at least one); set before start().
    void setThreads(int threads);

    /// Bounds on each connection; takes effect for connections accepted afterwards.
    void setConnectionLimits(const ConnectionLimits& limits);
    /// The accept queue the system gave the listening socket (-1 before start()).
    int acceptQueue() const;

    /// Binds host:port (0 picks a free port) and starts serving. Returns the bound port, or -1.
    int start(const std::string& host, int port);
    /// Stops accepting, closes the connections that wait for a request, lets the requests being
    /// answered finish and be sent, then stops the threads. Safe to call twice.
    void stop();
    bool running() const;
    int port() const { return port_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = -1;
};

}  // namespace nestora::server
