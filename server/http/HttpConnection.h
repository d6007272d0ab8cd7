#pragma once
// One accepted connection of the front: reads each request without holding a thread while it
// waits, runs its route once the request is whole, and sends the reply.

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/file_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/string_body.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/http/ConnectionLimits.h"
#include "server/http/ConnectionsByAddress.h"
#include "server/http/HttpRoutes.h"

namespace nestora::server {

class HttpConnection;

/// The connections a front has open, so that its stop can reach them and wait for them.
class OpenConnections {
public:
    std::uint64_t add(std::weak_ptr<HttpConnection> connection);
    void remove(std::uint64_t id);
    /// Asks every open connection to close once it is not answering a request.
    void stopAll();
    /// Cuts the connections whose wait has passed its deadline.
    void cutOverdue(std::chrono::steady_clock::time_point now);
    /// The connection of `address` that has waited longest for its request (idle, or still
    /// receiving it), marked so that it is handed out once; none when every one is answering.
    std::shared_ptr<HttpConnection> longestWaitingOf(const std::string& address);
    /// Waits until every connection is gone or `wait` has passed; true when none is left.
    bool waitUntilNoneIn(std::chrono::milliseconds wait);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<std::uint64_t, std::weak_ptr<HttpConnection>> open_;
    std::uint64_t next_ = 0;
};

/// What every connection of one front shares; outlives them all.
struct FrontShared {
    HttpRoutes routes;
    LogFn log;
    std::atomic<bool> stopping{false};
    OpenConnections open;
};

/// Reads requests of one socket as they come (every read bounded by the stall limit, each
/// request by its reading deadline), answers each once it is whole, and keeps the connection
/// for the next until the peer, the idle limit or the front's stop ends it. A body larger than
/// its route takes is refused with 413 before it is read. A connection has one read or send
/// under way at a time, so its steps never overlap; the front's sweeper and stop reach it only
/// through `cutIfOverdue` and `stop`, which shut the socket's reading (or, for a stalled send,
/// both ways) and let the step under way end itself. Deadlines are kept by the sweeper, not by a
/// timer per read: a timer per step doubled the event loop's work.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    using Clock = std::chrono::steady_clock;

    HttpConnection(boost::asio::ip::tcp::socket socket, std::string address, ConnectionsByAddress::Slot slot,
                   const ConnectionLimits& limits, FrontShared& shared);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    void start();
    /// Closes the connection unless it is answering a request, which is finished and sent first.
    void stop();
    /// Cuts the connection when its current wait has passed its deadline.
    void cutIfOverdue(Clock::time_point now);
    const std::string& address() const { return address_; }
    /// When the connection began to wait for the request it has not had whole yet; none while
    /// it answers one.
    std::optional<Clock::time_point> waitingSince() const;
    /// Marks the connection to make room for a new one of its address; false when it was
    /// marked before.
    bool markForRoom() { return !markedForRoom_.exchange(true); }

private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
    enum class Phase { Waiting, Reading, Answering, Closed };

    void nextRequest();
    void readMore();
    void onRead(boost::beast::error_code ec, size_t bytes);
    void parse();
    /// Checks the head against its route; false when the request was refused.
    bool takeHead();
    void sendContinue();
    void answer();
    /// Hands the request to a route that answers later.
    void answerLater(const HttpRequest& request, bool keepAlive, unsigned version);
    void refuse(int status);
    /// The log's line of one answered request.
    void logAnswer(const std::string& method, const std::string& path, const HttpResponse& response);
    /// `now`: write on this thread what the socket takes without waiting (an answer that came
    /// later), the rest through the event loop.
    void send(HttpResponse response, bool head, bool keepAlive, unsigned version, bool now = false);
    template <class Body>
    void writeNow(std::shared_ptr<boost::beast::http::response<Body>> reply,
                  std::shared_ptr<boost::beast::http::response_serializer<Body>> serializer, bool linger);
    template <class Body>
    void write(std::shared_ptr<boost::beast::http::response<Body>> reply,
               std::shared_ptr<boost::beast::http::response_serializer<Body>> serializer, bool linger);
    void afterReply(bool keepAlive, bool linger);
    /// Drains what the peer still sends after a refusal, until it closes or the linger time ends.
    void linger();
    void close();
    Clock::duration readWait() const;
    /// The sweeper cuts the current wait at `until`: a read's, or a send's (which shuts both ways).
    void waitUntil(Clock::time_point until, bool sending);
    /// Shuts the socket for reading (a pending read ends; a reply still goes out), or both ways.
    void cut(bool both);

    boost::asio::ip::tcp::socket socket_;
    /// Guards the socket's shutdown by other threads against its close.
    std::mutex cutMutex_;
    bool closed_ = false;
    std::atomic<Clock::rep> waitDeadline_{0};  ///< 0: no deadline
    std::atomic<bool> waitIsSend_{false};
    boost::beast::flat_buffer buffer_;
    std::optional<Parser> parser_;
    std::optional<HttpRoutes::Found> route_;
    bool headTaken_ = false;
    std::string address_;
    ConnectionsByAddress::Slot slot_;
    ConnectionLimits limits_;
    FrontShared& shared_;
    std::atomic<Phase> phase_{Phase::Waiting};
    /// Since when the connection waits for its request (`Clock` ticks), read by the accepting
    /// strand.
    std::atomic<Clock::rep> waitingSince_{0};
    std::atomic<bool> markedForRoom_{false};
    /// A later-answering route's handler is running on the connection's thread.
    std::atomic<bool> handling_{false};
    Clock::time_point requestDeadline_ = Clock::time_point::max();
    std::uint64_t id_ = 0;
};

}  // namespace nestora::server
