#pragma once
// httplib's server with each accepted connection counted per address and its waits bounded.

#include <httplib.h>

#include <functional>
#include <string>

#include "server/http/ConnectionLimits.h"
#include "server/http/ConnectionsByAddress.h"

namespace nestora::server {

/// httplib's routing and request handling, served by our own connection loop: httplib hands
/// each accepted socket to a worker with no hook of its own, and its loop lets a client that
/// drips its request hold the worker for ever. Here a connection over its address's limit is
/// closed unanswered, and every request must arrive within the limits (`BoundedSocketStream`).
class BoundedHttpServer : public httplib::Server {
public:
    /// Receives one line for the operator's log (thread-safe).
    using Log = std::function<void(const std::string&)>;

    /// Takes effect for connections accepted afterwards.
    void setLimits(const ConnectionLimits& limits);
    void setLog(Log log) { log_ = std::move(log); }
    /// Lets the bound listening socket queue up to `backlog` connection attempts (httplib
    /// listens with the queue fixed when the library was built). False when not bound.
    bool setAcceptQueue(int backlog);
    /// The accept queue the kernel gives the listening socket (the system may cap the request);
    /// -1 when not bound.
    int acceptQueue() const;
    /// Called by a handler that refuses a request before reading its whole body: the connection
    /// closes after this reply, since the rest of the body would be read as the next request.
    static void closeAfterThisReply();

private:
    bool process_and_close_socket(socket_t sock) override;
    bool serveConnection(socket_t sock, const std::string& address, int port);

    ConnectionsByAddress connections_;
    ConnectionLimits limits_;
    Log log_;
};

}  // namespace nestora::server
