#pragma once
// Connections that hold a server's sockets the way a slow or hostile client does: each sends a
// request's head one byte every few seconds and never finishes it.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace nestora::loadtest {

/// What the slow connections saw.
struct SlowResult {
    int held = 0;      ///< connections open at the end
    int reopened = 0;  ///< times the server closed one and it was opened again
};

/// `count` connections to 127.0.0.1:`port`, spread over the loopback addresses 127.0.0.2 and up
/// (`addresses` of them), each dripping one byte of a never-ending head every `dripEvery`. A
/// connection the server closes is opened again at the next drip. One thread does it all.
class SlowClients {
public:
    SlowClients(int port, int count, int addresses, std::chrono::milliseconds dripEvery);
    ~SlowClients();
    SlowClients(const SlowClients&) = delete;
    SlowClients& operator=(const SlowClients&) = delete;

    /// The address of connection `index` ("127.0.0.2" for the first of each round).
    static std::string addressOf(int index, int addresses);
    /// Opens every connection, then drips until stop().
    void start();
    SlowResult stop();

private:
    struct Connection {
        int fd = -1;
        size_t sent = 0;
    };
    bool open(Connection& connection, int index);
    /// Sends the connection's next byte; false when the server has closed it.
    bool drip(Connection& connection);
    void run();

    int port_, addresses_;
    std::chrono::milliseconds dripEvery_;
    std::vector<Connection> connections_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    SlowResult result_;
};

/// Tries `GET /health` from `from` every 100 ms until one is answered 200 or `giveUp` has passed;
/// returns how long it took in milliseconds (-1: never).
long firstAnswerFrom(const std::string& from, int port, std::chrono::milliseconds giveUp);

}  // namespace nestora::loadtest
