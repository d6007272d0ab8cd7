#pragma once
// One accepted connection as httplib's stream, with every wait bounded.

#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>

#include "server/http/ConnectionLimits.h"

namespace nestora::server {

/// The peer of a connected socket as text and port; false when the socket has none.
bool peerAddressOf(socket_t sock, std::string& ip, int& port);

/// Reads and writes one socket for httplib's request handling. Every wait is bounded by the
/// stall limit, and the reading of a request by its own deadline, so a client that sends or reads
/// slowly cannot hold a worker for longer. Reads are buffered (httplib reads a request's head one
/// byte at a time); writes are gathered until the next read or `flush()`, so a reply goes out in
/// one send.
class BoundedSocketStream : public httplib::Stream {
public:
    BoundedSocketStream(socket_t sock, std::string remoteAddress, int remotePort,
                        const ConnectionLimits& limits);

    /// Waits up to the idle limit for the next request's first byte, returning early (false)
    /// when `stopping` says so. True when a request has begun; its reading deadline starts now.
    bool waitForRequest(const std::function<bool()>& stopping);
    /// True once a read failed (the peer closed, stalled or missed its deadline): the stream
    /// is out of step with the peer and the connection must close.
    bool broken() const { return broken_; }
    /// Sends what the gathered writes hold. False when the peer does not take it in time.
    bool flush();

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return sock_; }

private:
    using Clock = std::chrono::steady_clock;
    /// How often a wait for the next request looks whether the server stops.
    static constexpr std::chrono::milliseconds kStopCheck{50};
    static constexpr size_t kReadBuffer = 16 * 1024;
    static constexpr size_t kWriteGather = 64 * 1024;

    bool hasBuffered() const { return readPos_ < readEnd_; }
    void startRequest();
    /// Reads what the socket has into the buffer, waiting at most `wait`. False on a closed or
    /// failed socket or when nothing came in time.
    bool fill(std::chrono::milliseconds wait);
    enum class Received { Data, Nothing, Closed };
    /// Reads what the socket has into the empty buffer, without waiting.
    Received tryReceive();
    std::chrono::milliseconds readWait() const;
    bool sendAll(const char* data, size_t size);

    socket_t sock_;
    std::string remoteAddress_;
    int remotePort_;
    ConnectionLimits limits_;
    Clock::time_point requestDeadline_ = Clock::time_point::max();
    char readBuffer_[kReadBuffer];
    size_t readPos_ = 0, readEnd_ = 0;
    std::string pending_;
    bool broken_ = false;
    mutable bool localKnown_ = false;
    mutable std::string localAddress_;
    mutable int localPort_ = 0;
};

}  // namespace nestora::server
