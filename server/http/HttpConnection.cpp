#include "server/http/HttpConnection.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/write.hpp>

#include <algorithm>
#include <limits>

#include "server/http/FormDecoding.h"

namespace nestora::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {
/// A request's head beyond this is refused (the clients' heads are a few hundred bytes).
constexpr std::uint32_t kHeadLimit = 64 * 1024;
constexpr size_t kReadChunk = 16 * 1024;
/// How long a refused request's unread rest is drained before the connection closes: closing
/// with it unread would reset the connection, and the client might lose the refusal.
constexpr auto kLingerTime = std::chrono::seconds(2);
const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

bool isUrlEncodedForm(const std::string& contentType) {
    return contentType.rfind("application/x-www-form-urlencoded", 0) == 0;
}

/// The request as a route sees it: path decoded, form fields read, the body's copy let go
/// once its fields are out (a body is held at most twice: as it came and as fields).
HttpRequest requestOf(http::request<http::string_body>&& message, const std::string& address,
                      std::vector<std::string> matches) {
    HttpRequest request;
    request.method = std::string(message.method_string());
    const std::string_view target(message.target().data(), message.target().size());
    const size_t query = target.find('?');
    request.path = percentDecode(target.substr(0, query), false);
    if (query != std::string_view::npos) addUrlEncodedFields(target.substr(query + 1), request.params);
    for (const auto& field : message) request.headers.emplace_back(field.name_string(), field.value());
    request.body = std::move(message.body());
    const std::string& contentType = request.header("Content-Type");
    if (isUrlEncodedForm(contentType)) {
        addUrlEncodedFields(request.body, request.params);
        std::string().swap(request.body);
    } else if (request.isMultipart()) {
        addMultipartParts(request.body, multipartBoundary(contentType), request.parts);
        std::string().swap(request.body);
    }
    request.remoteAddress = address;
    request.matches = std::move(matches);
    return request;
}

template <class Body>
void fillHead(http::response<Body>& reply, const HttpResponse& response, bool keepAlive) {
    reply.result(static_cast<unsigned>(response.status));
    if (!response.contentType.empty()) reply.set(http::field::content_type, response.contentType);
    for (const auto& [name, value] : response.headers) reply.set(name, value);
    reply.keep_alive(keepAlive);
}
}  // namespace

std::uint64_t OpenConnections::add(std::weak_ptr<HttpConnection> connection) {
    std::lock_guard lock(mutex_);
    open_.emplace(++next_, std::move(connection));
    return next_;
}

void OpenConnections::remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    open_.erase(id);
    if (open_.empty()) changed_.notify_all();
}

void OpenConnections::stopAll() {
    std::vector<std::shared_ptr<HttpConnection>> live;
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, weak] : open_)
            if (auto connection = weak.lock()) live.push_back(std::move(connection));
    }
    for (auto& connection : live) connection->stop();
}

std::shared_ptr<HttpConnection> OpenConnections::longestWaitingOf(const std::string& address) {
    std::lock_guard lock(mutex_);
    for (;;) {
        std::shared_ptr<HttpConnection> longest;
        HttpConnection::Clock::time_point since = HttpConnection::Clock::time_point::max();
        for (auto& [id, weak] : open_) {
            auto connection = weak.lock();
            if (!connection || connection->address() != address) continue;
            auto waiting = connection->waitingSince();
            if (waiting && *waiting < since) {
                since = *waiting;
                longest = std::move(connection);
            }
        }
        if (!longest || longest->markForRoom()) return longest;
        // Marked already for an earlier newcomer: it no longer counts as waiting.
    }
}

void OpenConnections::cutOverdue(std::chrono::steady_clock::time_point now) {
    std::vector<std::shared_ptr<HttpConnection>> live;
    {
        std::lock_guard lock(mutex_);
        live.reserve(open_.size());
        for (auto& [id, weak] : open_)
            if (auto connection = weak.lock()) live.push_back(std::move(connection));
    }
    for (auto& connection : live) connection->cutIfOverdue(now);
}

bool OpenConnections::waitUntilNoneIn(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, wait, [this] { return open_.empty(); });
}

HttpConnection::HttpConnection(tcp::socket socket, std::string address, ConnectionsByAddress::Slot slot,
                               const ConnectionLimits& limits, FrontShared& shared)
    : socket_(std::move(socket)),
      address_(std::move(address)),
      slot_(std::move(slot)),
      limits_(limits),
      shared_(shared) {
    limits_.stalledSeconds = std::max(limits_.stalledSeconds, 1);
    limits_.idleSeconds = std::max(limits_.idleSeconds, 1);
}

HttpConnection::~HttpConnection() {
    // The last owner may be a thread of the store (it wrote the reply). The socket and the slot
    // are let go before the front hears that the connection is gone: a stopping front may be
    // destroyed at once after, and the socket's close needs the front's event loop.
    beast::error_code ec;
    socket_.close(ec);
    slot_ = ConnectionsByAddress::Slot();
    if (id_) shared_.open.remove(id_);
}

void HttpConnection::start() {
    id_ = shared_.open.add(weak_from_this());
    // Replies written at once by the thread that has them must never wait for the peer.
    beast::error_code ec;
    socket_.non_blocking(true, ec);
    nextRequest();
}

std::optional<HttpConnection::Clock::time_point> HttpConnection::waitingSince() const {
    const Phase phase = phase_.load();
    if (markedForRoom_.load() || (phase != Phase::Waiting && phase != Phase::Reading)) return std::nullopt;
    return Clock::time_point(Clock::duration(waitingSince_.load()));
}

void HttpConnection::stop() {
    // Only reading is shut: a request that has just come whole is still answered.
    const Phase phase = phase_.load();
    if (phase == Phase::Waiting || phase == Phase::Reading) cut(false);
}

void HttpConnection::cutIfOverdue(Clock::time_point now) {
    const Clock::rep deadline = waitDeadline_.load();
    if (deadline != 0 && now.time_since_epoch().count() >= deadline) cut(waitIsSend_.load());
}

void HttpConnection::waitUntil(Clock::time_point until, bool sending) {
    waitIsSend_ = sending;
    waitDeadline_ = until.time_since_epoch().count();
}

void HttpConnection::cut(bool both) {
    std::lock_guard lock(cutMutex_);
    if (closed_) return;
    boost::system::error_code ec;
    socket_.shutdown(both ? tcp::socket::shutdown_both : tcp::socket::shutdown_receive, ec);
}

HttpConnection::Clock::duration HttpConnection::readWait() const {
    if (phase_ == Phase::Waiting) return std::chrono::seconds(limits_.idleSeconds);
    Clock::duration stall = std::chrono::seconds(limits_.stalledSeconds);
    if (requestDeadline_ == Clock::time_point::max()) return stall;
    return std::min(stall, requestDeadline_ - Clock::now());
}

void HttpConnection::nextRequest() {
    if (shared_.stopping.load()) return close();
    parser_.emplace();
    parser_->header_limit(kHeadLimit);
    // The head first, past the parser's own body limit (which "none" does not lift for an
    // announced length): the route decides what it takes.
    parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
    parser_->eager(false);
    route_.reset();
    headTaken_ = false;
    requestDeadline_ = Clock::time_point::max();
    phase_ = Phase::Waiting;
    waitingSince_ = Clock::now().time_since_epoch().count();
    if (buffer_.size() == 0) return readMore();
    // A pipelined request is already here: its deadline starts now.
    phase_ = Phase::Reading;
    if (limits_.requestReadSeconds > 0)
        requestDeadline_ = Clock::now() + std::chrono::seconds(limits_.requestReadSeconds);
    parse();
}

void HttpConnection::readMore() {
    const Clock::duration wait = readWait();
    if (wait <= Clock::duration::zero()) return close();  // the request's deadline has passed
    waitUntil(Clock::now() + wait, false);
    socket_.async_read_some(
        buffer_.prepare(kReadChunk),
        [self = shared_from_this()](beast::error_code ec, size_t bytes) { self->onRead(ec, bytes); });
}

void HttpConnection::onRead(beast::error_code ec, size_t bytes) {
    // A timeout, the peer's close or the front's stop: an unfinished request is dropped unanswered.
    if (ec || phase_ == Phase::Closed) return close();
    buffer_.commit(bytes);
    if (phase_ == Phase::Waiting) {
        phase_ = Phase::Reading;
        if (limits_.requestReadSeconds > 0)
            requestDeadline_ = Clock::now() + std::chrono::seconds(limits_.requestReadSeconds);
    }
    parse();
}

void HttpConnection::parse() {
    for (;;) {
        if (buffer_.size() == 0) return readMore();
        beast::error_code ec;
        const size_t used = parser_->put(buffer_.data(), ec);
        buffer_.consume(used);
        if (ec == http::error::need_more) {
            if (used == 0) return readMore();
            continue;
        }
        if (ec) return refuse(ec == http::error::body_limit ? 413 : 400);
        if (parser_->is_header_done() && !headTaken_) {
            headTaken_ = true;
            if (!takeHead()) return;
            if (!parser_->is_done() && beast::iequals(parser_->get()[http::field::expect], "100-continue"))
                return sendContinue();
        }
        if (parser_->is_done()) return answer();
    }
}

bool HttpConnection::takeHead() {
    const auto& head = parser_->get();
    const std::string_view target(head.target().data(), head.target().size());
    route_ = shared_.routes.find(std::string(head.method_string()),
                                 percentDecode(target.substr(0, target.find('?')), false));
    // A request of no route is answered 404 after its (small) body.
    const size_t limit = route_ ? route_->maxBodyBytes : kHeadLimit;
    if (parser_->content_length() && *parser_->content_length() > limit) {
        refuse(413);
        return false;
    }
    parser_->body_limit(limit);
    parser_->eager(true);
    return true;
}

void HttpConnection::sendContinue() {
    waitUntil(Clock::now() + std::chrono::seconds(limits_.stalledSeconds), true);
    net::async_write(socket_, net::buffer(kContinue),
                     [self = shared_from_this()](beast::error_code ec, size_t) {
                         if (ec) return self->close();
                         self->parse();
                     });
}

void HttpConnection::answer() {
    phase_ = Phase::Answering;
    waitDeadline_ = 0;
    http::request<http::string_body> message = parser_->release();
    const bool keepAlive = message.keep_alive();
    const unsigned version = message.version();
    HttpRequest request = requestOf(std::move(message), address_,
                                    route_ ? std::move(route_->matches) : std::vector<std::string>{});
    if (route_ && route_->later) return answerLater(request, keepAlive, version);
    HttpResponse response;
    answerRequest(route_ ? route_->handler : nullptr, request, response, shared_.log);
    logAnswer(request.method, request.path, response);
    send(std::move(response), request.method == "HEAD", keepAlive, version);
}

// The connection stays in its answering phase, holding no thread, until the route responds. An
// answer that comes later is written at once by the thread that brings it (the store's, for a
// command): nothing else touches the connection meanwhile, and going through the event loop
// would wake one of its threads for every reply. Only an answer given while the handler still
// runs goes through the loop, so that pipelined requests after it do not recurse.
void HttpConnection::answerLater(const HttpRequest& request, bool keepAlive, unsigned version) {
    HttpRoutes::Respond respond = [self = shared_from_this(), method = request.method, path = request.path,
                                   keepAlive, version](HttpResponse response) {
        self->logAnswer(method, path, response);
        const bool now = !self->handling_.load(std::memory_order_acquire);
        self->send(std::move(response), method == "HEAD", keepAlive, version, now);
    };
    handling_.store(true, std::memory_order_relaxed);
    answerRequestLater(*route_->later, request, std::move(respond), shared_.log);
    handling_.store(false, std::memory_order_release);
}

void HttpConnection::refuse(int status) {
    phase_ = Phase::Answering;
    HttpResponse response{status, "{\"error\":" + std::to_string(status) + "}", "application/json", {}, {},
                          true};
    // What is left of the request is never read as the next one: the connection closes.
    if (parser_ && parser_->is_header_done()) {
        const auto& head = parser_->get();
        logAnswer(std::string(head.method_string()), std::string(head.target()), response);
    }
    send(std::move(response), false, false, 11);
}

void HttpConnection::logAnswer(const std::string& method, const std::string& path,
                               const HttpResponse& response) {
    std::error_code ec;
    const auto size =
        response.file.empty() ? response.body.size() : std::filesystem::file_size(response.file, ec);
    shared_.log(address_ + " " + method + " " + path + " " + std::to_string(response.status) + " " +
                std::to_string(ec ? 0 : size));
}

void HttpConnection::send(HttpResponse response, bool head, bool keepAlive, unsigned version, bool now) {
    keepAlive = keepAlive && !response.closeAfter && !shared_.stopping.load();
    const bool lingering = response.closeAfter;
    if (!response.file.empty()) {
        http::file_body::value_type file;
        beast::error_code ec;
        file.open(response.file.c_str(), beast::file_mode::scan, ec);
        if (ec) {
            response = HttpResponse{404, "{\"error\":404}", "application/json", {}, {}, false};
        } else if (!head) {
            auto reply = std::make_shared<http::response<http::file_body>>();
            reply->version(version);
            fillHead(*reply, response, keepAlive);
            reply->body() = std::move(file);
            reply->prepare_payload();
            auto serializer = std::make_shared<http::response_serializer<http::file_body>>(*reply);
            return write(std::move(reply), std::move(serializer), lingering);
        } else {
            response.body.clear();
            auto reply = std::make_shared<http::response<http::string_body>>();
            reply->version(version);
            fillHead(*reply, response, keepAlive);
            reply->content_length(file.size());
            auto serializer = std::make_shared<http::response_serializer<http::string_body>>(*reply);
            return write(std::move(reply), std::move(serializer), lingering);
        }
    }
    auto reply = std::make_shared<http::response<http::string_body>>();
    reply->version(version);
    fillHead(*reply, response, keepAlive);
    reply->content_length(response.body.size());
    if (!head) reply->body() = std::move(response.body);
    auto serializer = std::make_shared<http::response_serializer<http::string_body>>(*reply);
    if (now) return writeNow(std::move(reply), std::move(serializer), lingering);
    write(std::move(reply), std::move(serializer), lingering);
}

// The socket does not block: what the kernel does not take at once goes out through the loop.
template <class Body>
void HttpConnection::writeNow(std::shared_ptr<http::response<Body>> reply,
                              std::shared_ptr<http::response_serializer<Body>> serializer, bool linger) {
    beast::error_code ec;
    while (!ec && !serializer->is_done()) http::write_some(socket_, *serializer, ec);
    if (ec == net::error::would_block || ec == net::error::try_again)
        return write(std::move(reply), std::move(serializer), linger);
    if (ec) return close();
    // A request that came pipelined behind this one runs on the front's threads, not the
    // writer's (which may be the store's own).
    if (buffer_.size() > 0) {
        const bool keepAlive = reply->keep_alive();
        return net::post(socket_.get_executor(), [self = shared_from_this(), keepAlive, linger] {
            self->afterReply(keepAlive, linger);
        });
    }
    afterReply(reply->keep_alive(), linger);
}

template <class Body>
void HttpConnection::write(std::shared_ptr<http::response<Body>> reply,
                           std::shared_ptr<http::response_serializer<Body>> serializer, bool linger) {
    // Each send that makes no progress for the stall limit ends the connection; a large file
    // to a slow reader takes as long as it keeps taking bytes.
    waitUntil(Clock::now() + std::chrono::seconds(limits_.stalledSeconds), true);
    http::async_write_some(
        socket_, *serializer,
        [self = shared_from_this(), reply, serializer, linger](beast::error_code ec, size_t) mutable {
            if (ec) return self->close();
            if (!serializer->is_done()) return self->write(std::move(reply), std::move(serializer), linger);
            self->afterReply(reply->keep_alive(), linger);
        });
}

void HttpConnection::afterReply(bool keepAlive, bool lingering) {
    if (keepAlive && !shared_.stopping.load()) return nextRequest();
    beast::error_code ec;
    socket_.shutdown(tcp::socket::shutdown_send, ec);
    if (!lingering) return close();
    phase_ = Phase::Reading;  // the front's stop may cut it
    requestDeadline_ = Clock::now() + kLingerTime;
    linger();
}

void HttpConnection::linger() {
    const auto left = requestDeadline_ - Clock::now();
    if (left <= Clock::duration::zero()) return close();
    waitUntil(requestDeadline_, false);
    buffer_.clear();
    socket_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = shared_from_this()](beast::error_code ec, size_t) {
                                if (ec) return self->close();
                                self->linger();
                            });
}

void HttpConnection::close() {
    phase_ = Phase::Closed;
    waitDeadline_ = 0;
    std::lock_guard lock(cutMutex_);
    if (closed_) return;
    closed_ = true;
    beast::error_code ec;
    socket_.shutdown(tcp::socket::shutdown_both, ec);
    socket_.close(ec);
}

}  // namespace nestora::server
