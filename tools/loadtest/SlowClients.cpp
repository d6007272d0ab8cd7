/*
 * Keeps many loopback connections busy with request heads that never finish, and counts how many
 * the server goes on holding. The calling thread opens them all in start, then a worker thread
 * sends each one a byte per round and replaces those the server has ended. stop joins the worker
 * before it counts and closes what is left. The connections and the tally have no lock: they rely
 * on start touching them before the worker exists and stop after it has ended. Separately,
 * firstAnswerFrom measures how long an ordinary client waits for a healthy answer.
 */
#include "tools/loadtest/SlowClients.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace nestora::loadtest {

namespace {
// A head that never ends: its first line, then one header line after another.
constexpr std::string_view kFirstLine = "POST /nestora_mobile/index.php HTTP/1.1\r\n";
// Eleven bytes that form one complete header line. Repeating them never produces the blank line
// that would end the head.
constexpr std::string_view kDripLine = "X-Slow: 1\r\n";

// Binds the source address before connecting, so the server sees the client under that address;
// the local port stays 0 and the system picks one. The caller owns the returned descriptor; on
// failure it is closed here and -1 comes back.
int connectFrom(const std::string& from, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::inet_pton(AF_INET, from.c_str(), &local.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One send with no retry: a partial write counts as failure. MSG_NOSIGNAL turns a write to a
// closed connection into an error instead of a SIGPIPE that would end the process.
bool sendAll(int fd, std::string_view bytes) {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

/// True when the server has ended the connection: an answer (the head was refused), an end of
/// the stream or a reset. Nothing to read is a connection still held.
bool closedByServer(int fd) {
    char byte;
    // MSG_DONTWAIT keeps one quiet connection from stalling the round, and MSG_PEEK leaves the
    // byte unread, so asking again gives the same answer.
    const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    if (got < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
    return true;
}
}  // namespace

SlowClients::SlowClients(int port, int count, int addresses, std::chrono::milliseconds dripEvery)
    : port_(port),
      addresses_(addresses > 0 ? addresses : 1),
      dripEvery_(dripEvery),
      connections_(static_cast<size_t>(count > 0 ? count : 0)) {}

// Destroying a thread that is still joinable would terminate the program.
SlowClients::~SlowClients() {
    stop();
}

std::string SlowClients::addressOf(int index, int addresses) {
    // 127.0.0.2 ... 127.0.0.201 for 200 addresses; 127.0.1.x past 255.
    const int n = 2 + index % (addresses > 0 ? addresses : 1);
    return "127.0." + std::to_string(n / 256) + "." + std::to_string(n % 256);
}

// On failure fd is -1, which run takes as a connection to try again next round.
bool SlowClients::open(Connection& connection, int index) {
    connection.fd = connectFrom(addressOf(index, addresses_), port_);
    connection.sent = 0;
    if (connection.fd >= 0 && sendAll(connection.fd, kFirstLine)) return true;
    if (connection.fd >= 0) ::close(connection.fd);
    connection.fd = -1;
    return false;
}

bool SlowClients::drip(Connection& connection) {
    if (closedByServer(connection.fd)) return false;
    // sent picks the next byte of the repeating line: 10 sends the final newline, 11 starts again
    // at "X".
    const char byte = kDripLine[connection.sent++ % kDripLine.size()];
    return sendAll(connection.fd, std::string_view(&byte, 1));
}

void SlowClients::start() {
    for (size_t i = 0; i < connections_.size(); ++i) open(connections_[i], static_cast<int>(i));
    thread_ = std::thread([this] { run(); });
}

void SlowClients::run() {
    while (!stop_.load()) {
        // Sleeps in slices of 50 ms so that stop is noticed soon. A wait of 120 ms takes three
        // slices, 150 ms in all.
        for (auto wait = dripEvery_; wait.count() > 0 && !stop_.load(); wait -= std::chrono::milliseconds(50))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (size_t i = 0; i < connections_.size() && !stop_.load(); ++i) {
            Connection& connection = connections_[i];
            if (connection.fd >= 0 && drip(connection)) continue;
            if (connection.fd >= 0) ::close(connection.fd);
            // Counts attempts, including ones that fail and ones for connections that start could
            // not open.
            ++result_.reopened;
            open(connection, static_cast<int>(i));
        }
    }
}

SlowResult SlowClients::stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (Connection& connection : connections_) {
        if (connection.fd < 0) continue;
        if (!closedByServer(connection.fd)) ++result_.held;
        ::close(connection.fd);
        // Marks it as done, so the destructor's call after an explicit stop counts nothing twice.
        connection.fd = -1;
    }
    return result_;
}

// Each try uses a new connection, while the time returned runs from the first try. The limit is
// tested only between tries, so a late success may exceed giveUp.
long firstAnswerFrom(const std::string& from, int port, std::chrono::milliseconds giveUp) {
    const auto started = std::chrono::steady_clock::now();
    const std::string request = "GET /health HTTP/1.1\r\nHost: load\r\nConnection: close\r\n\r\n";
    while (std::chrono::steady_clock::now() - started < giveUp) {
        const int fd = connectFrom(from, port);
        if (fd >= 0 && sendAll(fd, request)) {
            // Waits at most a second for the answer. More than 12 bytes must arrive in one read,
            // as "HTTP/1.1 200" is 12 long, and reading one less than the buffer keeps its closing
            // zero.
            pollfd ready{fd, POLLIN, 0};
            char head[16] = {};
            if (::poll(&ready, 1, 1000) > 0 && ::recv(fd, head, sizeof head - 1, 0) > 12 &&
                std::string_view(head).starts_with("HTTP/1.1 200")) {
                ::close(fd);
                return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - started)
                                             .count());
            }
        }
        if (fd >= 0) ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
}

}  // namespace nestora::loadtest
