#include "server/http/HttpFront.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "server/http/HttpConnection.h"
#include "server/storage/ThreadName.h"

namespace nestora::server {

namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {
/// After a failed accept (out of open files) the next is tried this much later, not at once.
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);
/// How often the connections' deadlines are looked at: they hold to within this.
constexpr auto kSweepEvery = std::chrono::milliseconds(100);
/// Open files kept for the store, the logs and the packs being sent.
constexpr rlim_t kFilesKeptBack = 64;

/// The processors this process may run on (its affinity: a server pinned to six uses six).
int processorsOfThisProcess() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0)
        return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return std::max(1, CPU_COUNT(&set));
}

/// Raises the process's open-file limit to what the system allows, and returns the connections
/// that fit in it.
int connectionsTheFilesAllow() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return 0;
    if (files.rlim_cur < files.rlim_max) {
        rlimit raised = files;
        raised.rlim_cur = files.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) files = raised;
    }
    if (files.rlim_cur == RLIM_INFINITY) return 0;
    return files.rlim_cur > kFilesKeptBack
               ? static_cast<int>(std::min<rlim_t>(files.rlim_cur - kFilesKeptBack, 1 << 30))
               : 1;
}
}  // namespace

struct HttpFront::Impl {
    explicit Impl(LogFn log) { shared.log = std::move(log); }

    void accept();
    void admit(tcp::socket socket);
    void sweep();

    // Declared first, destroyed last: the connections the context still holds refer to it.
    FrontShared shared;
    ConnectionLimits limits;
    ConnectionsByAddress connections;
    int threadCount = processorsOfThisProcess();
    net::io_context context{kThreadsForWaitingHandlers};
    net::strand<net::io_context::executor_type> acceptStrand = net::make_strand(context);
    tcp::acceptor acceptor{acceptStrand};
    net::steady_timer acceptRetry{acceptStrand};
    net::steady_timer sweeper{acceptStrand};
    std::optional<net::executor_work_guard<net::io_context::executor_type>> work;
    std::vector<std::thread> threads;
    bool acceptFailureLogged = false;
};

void HttpFront::Impl::accept() {
    acceptor.async_accept(context, [this](boost::system::error_code ec, tcp::socket socket) {
        if (!acceptor.is_open() || shared.stopping.load()) return;
        if (ec) {
            if (!acceptFailureLogged) shared.log("http: cannot accept a connection: " + ec.message());
            acceptFailureLogged = true;
            acceptRetry.expires_after(kAcceptRetry);
            acceptRetry.async_wait([this](boost::system::error_code waited) {
                if (!waited) accept();
            });
            return;
        }
        acceptFailureLogged = false;
        admit(std::move(socket));
        accept();
    });
}

// Runs until the context stops: during a stop too, a reply that stalls must be cut.
void HttpFront::Impl::sweep() {
    sweeper.expires_after(kSweepEvery);
    sweeper.async_wait([this](boost::system::error_code ec) {
        if (ec) return;
        shared.open.cutOverdue(std::chrono::steady_clock::now());
        sweep();
    });
}

void HttpFront::Impl::admit(tcp::socket socket) {
    boost::system::error_code ec;
    const tcp::endpoint peer = socket.remote_endpoint(ec);
    if (ec) return;
    const std::string address = peer.address().to_string();
    auto attempt = connections.tryOpen(address);
    if (!attempt.slot && attempt.refusal == ConnectionsByAddress::Refusal::Address) {
        // At its address's limit the connection that has waited longest for its request makes
        // room: connections that hold their slot by sending nothing, or a byte now and then,
        // cannot shut the address's other users out.
        if (auto longest = shared.open.longestWaitingOf(address)) {
            longest->stop();
            attempt.slot = connections.openBeyondLimit(address);
            if (attempt.firstRefusal)
                shared.log("http: connections from " + address + " at their limit of " +
                           std::to_string(limits.perAddress) +
                           " (connections_per_address): the one waiting longest for its request closes for a "
                           "new one");
        }
    }
    if (!attempt.slot) {
        if (attempt.firstRefusal && attempt.refusal == ConnectionsByAddress::Refusal::Address)
            shared.log("http: connections from " + address + " refused: " +
                       std::to_string(limits.perAddress) + " are open (connections_per_address)");
        if (attempt.firstRefusal && attempt.refusal == ConnectionsByAddress::Refusal::Total)
            shared.log("http: connections refused: " + std::to_string(limits.total) +
                       " are open (max_connections)");
        socket.close(ec);
        return;
    }
    // Replies are small and go out in one write: no waiting for Nagle's delayed acknowledgements.
    socket.set_option(tcp::no_delay(true), ec);
    std::make_shared<HttpConnection>(std::move(socket), address, std::move(attempt.slot), limits, shared)
        ->start();
}

HttpFront::HttpFront(LogFn log) {
    if (!log) log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    impl_ = std::make_unique<Impl>(std::move(log));
    setConnectionLimits(ConnectionLimits{});
}

HttpFront::~HttpFront() {
    stop();
}

void HttpFront::get(const std::string& pattern, Handler handler) {
    impl_->shared.routes.add("GET", pattern, std::move(handler), 0);
}

void HttpFront::post(const std::string& pattern, Handler handler, size_t maxBodyBytes) {
    impl_->shared.routes.add("POST", pattern, std::move(handler), maxBodyBytes);
}

void HttpFront::postLater(const std::string& pattern, HttpRoutes::LaterHandler handler, size_t maxBodyBytes) {
    impl_->shared.routes.addLater("POST", pattern, std::move(handler), maxBodyBytes);
}

void HttpFront::setThreads(int threads) {
    impl_->threadCount = std::max(threads, 1);
}

void HttpFront::setConnectionLimits(const ConnectionLimits& limits) {
    impl_->limits = limits;
    const int files = connectionsTheFilesAllow();
    if (files > 0 && (impl_->limits.total <= 0 || impl_->limits.total > files)) impl_->limits.total = files;
    impl_->connections.setLimit(impl_->limits.perAddress);
    impl_->connections.setTotalLimit(impl_->limits.total);
}

int HttpFront::acceptQueue() const {
    if (!impl_->acceptor.is_open()) return -1;
    tcp_info info{};
    socklen_t len = sizeof info;
    if (::getsockopt(impl_->acceptor.native_handle(), IPPROTO_TCP, TCP_INFO, &info, &len) != 0) return -1;
    // For a listening socket the kernel reports its queue's bound in this field.
    return static_cast<int>(info.tcpi_sacked);
}

int HttpFront::start(const std::string& host, int port) {
    if (!impl_->threads.empty()) return port_;
    Impl& impl = *impl_;
    boost::system::error_code ec;
    tcp::resolver resolver(impl.context);
    auto found = resolver.resolve(host, std::to_string(port),
                                  tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || found.empty()) return -1;
    const tcp::endpoint endpoint = found.begin()->endpoint();
    impl.acceptor.open(endpoint.protocol(), ec);
    // SO_REUSEADDR only: with SO_REUSEPORT a second server would silently share a busy port.
    if (!ec) impl.acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) impl.acceptor.bind(endpoint, ec);
    if (!ec) impl.acceptor.listen(kAcceptQueue, ec);
    if (ec) {
        impl.acceptor.close(ec);
        return -1;
    }
    port_ = impl.acceptor.local_endpoint(ec).port();
    impl.work.emplace(impl.context.get_executor());
    net::post(impl.acceptStrand, [&impl] {
        impl.accept();
        impl.sweep();
    });
    for (int i = 0; i < impl.threadCount; ++i) {
        impl.threads.emplace_back([&impl] {
            nameThisThread("http");
            impl.context.run();
        });
    }
    return port_;
}

void HttpFront::stop() {
    Impl& impl = *impl_;
    if (impl.threads.empty()) return;
    impl.shared.stopping = true;
    net::post(impl.acceptStrand, [&impl] {
        boost::system::error_code ec;
        impl.acceptor.close(ec);
        impl.acceptRetry.cancel();
    });
    impl.shared.open.stopAll();
    // Requests being answered finish and are sent; a reader that takes no bytes is cut by its
    // stall limit.
    impl.shared.open.waitUntilNoneIn(std::chrono::seconds(impl.limits.stalledSeconds + 1));
    impl.work.reset();
    impl.context.stop();
    for (auto& thread : impl.threads) thread.join();
    impl.threads.clear();
}

bool HttpFront::running() const {
    return !impl_->threads.empty();
}

}  // namespace nestora::server
