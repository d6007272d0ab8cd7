#include "server/http/BoundedHttpServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/http/BoundedSocketStream.h"

namespace nestora::server {

void BoundedHttpServer::setLimits(const ConnectionLimits& limits) {
    limits_ = limits;
    connections_.setLimit(limits.perAddress);
}

bool BoundedHttpServer::setAcceptQueue(int backlog) {
    socket_t sock = svr_sock_;
    // Listening again on a listening socket changes only its queue.
    return sock != INVALID_SOCKET && ::listen(sock, backlog) == 0;
}

int BoundedHttpServer::acceptQueue() const {
    socket_t sock = svr_sock_;
    tcp_info info{};
    socklen_t len = sizeof info;
    if (sock == INVALID_SOCKET || ::getsockopt(sock, IPPROTO_TCP, TCP_INFO, &info, &len) != 0) return -1;
    // For a listening socket the kernel reports its queue's bound in this field.
    return static_cast<int>(info.tcpi_sacked);
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
    std::string address;
    int port = 0;
    bool served = false;
    if (peerAddressOf(sock, address, port)) {
        auto attempt = connections_.tryOpen(address);
        if (attempt.slot) {
            served = serveConnection(sock, address, port);
        } else if (attempt.firstRefusal && log_) {
            log_("http: connections from " + address + " refused: " + std::to_string(limits_.perAddress) +
                 " are open (connections_per_address)");
        }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

namespace {
// Handlers run on the connection's own worker, inside `process_request`.
thread_local bool closeRequested = false;
}  // namespace

void BoundedHttpServer::closeAfterThisReply() {
    closeRequested = true;
}

bool BoundedHttpServer::serveConnection(socket_t sock, const std::string& address, int port) {
    BoundedSocketStream stream(sock, address, port, limits_);
    auto stopping = [this] { return svr_sock_ == INVALID_SOCKET; };
    bool ok = false;
    for (size_t left = keep_alive_max_count_; left > 0 && stream.waitForRequest(stopping); --left) {
        bool closed = false;
        closeRequested = false;
        bool handled = process_request(stream, left == 1, closed, nullptr);
        // The reply to a refused request (400, 413) is gathered too: send it either way.
        ok = stream.flush() && handled;
        if (!ok || closed || closeRequested || stream.broken()) break;
    }
    closeRequested = false;
    return ok;
}

}  // namespace nestora::server
