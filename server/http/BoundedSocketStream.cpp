/*
 * Turns non-blocking receives and sends plus poll() into reads and writes that give up after a
 * bounded wait. waitForRequest() comes first for each request, since it starts the deadline that
 * later reads keep alongside the stall limit. Incoming bytes go through tryReceive() into
 * readBuffer_, from which read() hands them out. Replies collect in pending_ until flush(), the
 * next read() or a full buffer passes them to sendAll(), so the caller must flush after its last
 * write. The socket stays the caller's to close.
 */
#include "server/http/BoundedSocketStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace nestora::server {

namespace {
/// Waits until `sock` is ready for `events` or `wait` has passed. False on a timeout or error.
bool waitFor(socket_t sock, short events, std::chrono::milliseconds wait) {
    pollfd fd{sock, events, 0};
    for (;;) {
        // poll() takes a negative timeout as no timeout at all, so a wait that has already run out
        // is raised to 0, which looks once and returns.
        int ready =
            ::poll(&fd, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
        // A hang-up or socket error also makes poll() return above 0, so true promises no data:
        // the recv() or send() that follows finds out.
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

bool describe(const sockaddr_storage& addr, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&addr);
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        port = ntohs(in->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&addr);
        ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
        port = ntohs(in6->sin6_port);
    } else {
        return false;
    }
    ip = text;
    return true;
}
}  // namespace

BoundedSocketStream::BoundedSocketStream(socket_t sock, std::string remoteAddress, int remotePort,
                                         const ConnectionLimits& limits)
    : sock_(sock), remoteAddress_(std::move(remoteAddress)), remotePort_(remotePort), limits_(limits) {
    // A stall limit of 0 would make fill() refuse every read. The floor goes into the stream's own
    // copy; requestReadSeconds gets none, because 0 there means no deadline.
    limits_.stalledSeconds = std::max(limits_.stalledSeconds, 1);
    limits_.idleSeconds = std::max(limits_.idleSeconds, 1);
}

void BoundedSocketStream::startRequest() {
    requestDeadline_ = limits_.requestReadSeconds > 0
                           ? Clock::now() + std::chrono::seconds(limits_.requestReadSeconds)
                           : Clock::time_point::max();
}

// With a stall limit of 10 s, a deadline 3 s away gives 3000 ms and one 25 s away gives 10000 ms.
// Past the deadline the result turns negative, which fill() refuses and waitFor() raises to 0.
std::chrono::milliseconds BoundedSocketStream::readWait() const {
    std::chrono::milliseconds stall = std::chrono::seconds(limits_.stalledSeconds);
    if (requestDeadline_ == Clock::time_point::max()) return stall;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(requestDeadline_ - Clock::now());
    return std::min(stall, left);
}

bool BoundedSocketStream::waitForRequest(const std::function<bool()>& stopping) {
    auto until = Clock::now() + std::chrono::seconds(limits_.idleSeconds);
    while (!hasBuffered()) {
        Received got = tryReceive();
        if (got == Received::Closed) return false;
        if (got == Received::Nothing) {
            // Checked only when no byte is there, so a request that has already arrived is still
            // taken while the server stops.
            if (stopping() || Clock::now() >= until) return false;
            waitFor(sock_, POLLIN, kStopCheck);
        }
    }
    startRequest();
    return true;
}

bool BoundedSocketStream::fill(std::chrono::milliseconds wait) {
    if (wait.count() <= 0) return false;  // the request's deadline has passed
    // Most reads find their bytes there already: ask first, wait only when there are none.
    Received got = tryReceive();
    if (got != Received::Nothing) return got == Received::Data;
    return waitFor(sock_, POLLIN, wait) && tryReceive() == Received::Data;
}

BoundedSocketStream::Received BoundedSocketStream::tryReceive() {
    ssize_t got;
    do {
        got = ::recv(sock_, readBuffer_, sizeof readBuffer_, MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Received::Nothing;
    if (got <= 0) return Received::Closed;
    // New bytes overwrite the buffer from its start, so callers come here only when hasBuffered()
    // is false.
    readPos_ = 0;
    readEnd_ = static_cast<size_t>(got);
    return Received::Data;
}

bool BoundedSocketStream::is_readable() const {
    return hasBuffered() || waitFor(sock_, POLLIN, readWait());
}

bool BoundedSocketStream::is_writable() const {
    return waitFor(sock_, POLLOUT, std::chrono::seconds(limits_.stalledSeconds));
}

ssize_t BoundedSocketStream::read(char* ptr, size_t size) {
    // A client waiting for "100 Continue" sends its body only once it has the answer.
    if (!pending_.empty() && !flush()) return -1;
    if (broken_) return -1;
    if (!hasBuffered() && !fill(readWait())) {
        // Stays set, so later reads fail at once and the connection loop does not take the rest of
        // this request for a new one.
        broken_ = true;
        return -1;
    }
    size_t n = std::min(size, readEnd_ - readPos_);
    std::memcpy(ptr, readBuffer_ + readPos_, n);
    readPos_ += n;
    return static_cast<ssize_t>(n);
}

ssize_t BoundedSocketStream::write(const char* ptr, size_t size) {
    // With 60 KB gathered, a 10 KB write first sends the 60 KB and then starts a new gathering; a
    // 70 KB write is sent directly after them, so the bytes keep their order.
    if (pending_.size() + size > kWriteGather) {
        if (!flush()) return -1;
        if (size > kWriteGather) return sendAll(ptr, size) ? static_cast<ssize_t>(size) : -1;
    }
    pending_.append(ptr, size);
    return static_cast<ssize_t>(size);
}

bool BoundedSocketStream::flush() {
    bool sent = sendAll(pending_.data(), pending_.size());
    // Cleared after a failure too: part of the data may already have gone out, and sending it
    // again would repeat those bytes.
    pending_.clear();
    return sent;
}

bool BoundedSocketStream::sendAll(const char* data, size_t size) {
    while (size > 0) {
        // The socket's buffer usually takes a reply whole: wait only when it is full.
        ssize_t sent = ::send(sock_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(sock_, POLLOUT, std::chrono::seconds(limits_.stalledSeconds))) return false;
            continue;
        }
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

void BoundedSocketStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = remoteAddress_;
    port = remotePort_;
}

void BoundedSocketStream::get_local_ip_and_port(std::string& ip, int& port) const {
    // Asked for by every request: the connection's own address does not change.
    if (!localKnown_) {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            describe(addr, localAddress_, localPort_);
        // Set even when getsockname() failed, so it is asked once per stream and a failure keeps
        // giving an empty address and port 0.
        localKnown_ = true;
    }
    ip = localAddress_;
    port = localPort_;
}

bool peerAddressOf(socket_t sock, std::string& ip, int& port) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    ip.clear();
    port = 0;
    return ::getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len) == 0 && describe(addr, ip, port);
}

}  // namespace nestora::server
