#pragma once
// A raw client socket for tests of the server's front: it sends exactly the bytes a test names.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace nestora::server::test {

/// A client socket on loopback that sends bytes as the test says, however slowly.
class RawConnection {
public:
    /// Connects to 127.0.0.1:port, from `from` (a loopback address such as "127.0.0.2") when given.
    explicit RawConnection(int port, const char* from = nullptr) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (from) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            ::inet_pton(AF_INET, from, &local.sin_addr);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawConnection() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    /// Reads until `wanted` came `times` times or the server closed the connection, for at most
    /// `wait`. Returns everything read.
    std::string readUntil(const std::string& wanted, int times = 1,
                          std::chrono::milliseconds wait = std::chrono::milliseconds(5000)) {
        auto until = Clock::now() + wait;
        while (occurrences(wanted) < times && !closed_ && Clock::now() < until) readSome(until);
        return received_;
    }
    int occurrences(const std::string& wanted) const {
        int n = 0;
        for (size_t at = received_.find(wanted); at != std::string::npos; at = received_.find(wanted, at + 1))
            ++n;
        return n;
    }
    /// True once the server closed the connection (within `wait`).
    bool closedWithin(std::chrono::milliseconds wait) {
        auto until = Clock::now() + wait;
        while (!closed_ && Clock::now() < until) readSome(until);
        return closed_;
    }
    const std::string& received() const { return received_; }

private:
    using Clock = std::chrono::steady_clock;
    void readSome(Clock::time_point until) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        pollfd fd{fd_, POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) return;
        char buffer[4096];
        ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got <= 0)
            closed_ = true;
        else
            received_.append(buffer, static_cast<size_t>(got));
    }

    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    std::string received_;
};

}  // namespace nestora::server::test
