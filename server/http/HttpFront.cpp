#include "server/http/HttpFront.h"

#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>

namespace nestora::server {

HttpFront::HttpFront(LogFn log) : log_(std::move(log)) {
    // httplib closes a kept-alive connection after a handful of requests by default; every
    // reconnect costs a handshake and, when many clients reconnect at once, a full accept queue
    // (a refused connection attempt is retried only a second later).
    server_.set_keep_alive_max_count(kKeepAliveRequests);
    // httplib gives each connection a worker until it goes quiet: enough workers that many
    // kept-alive clients do not queue behind each other.
    // Replies are small and go out in one write: no waiting for Nagle's delayed acknowledgements.
    server_.set_tcp_nodelay(true);
    server_.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // Bodies come from anyone who can reach the port: bound them (413 beyond the limit).
    server_.set_payload_max_length(kMaxBodyBytes);
    // SO_REUSEADDR only: with SO_REUSEPORT a second server would silently share a busy port.
    server_.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    if (!log_) log_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    server_.setLog(log_);
    server_.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        log_(req.remote_addr + " " + req.method + " " + req.path + " " + std::to_string(res.status) + " " +
             std::to_string(res.body.size()));
    });
    server_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty())
            res.set_content("{\"error\":" + std::to_string(res.status) + "}", "application/json");
    });
    server_.set_exception_handler(
        [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr e) {
            std::string what = "unknown error";
            try {
                if (e) std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                what = ex.what();
            } catch (...) {
            }
            log_("error in " + req.method + " " + req.path + ": " + what);
            res.status = 500;
            res.set_content("{\"error\":500}", "application/json");
        });
}

HttpFront::~HttpFront() {
    stop();
}

void HttpFront::get(const std::string& pattern, Handler handler) {
    server_.Get(pattern, std::move(handler));
}
void HttpFront::post(const std::string& pattern, Handler handler) {
    server_.Post(pattern, std::move(handler));
}

void HttpFront::postForm(const std::string& pattern, Handler handler) {
    server_.Post(pattern, [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res,
                                                         const httplib::ContentReader& reader) {
        // Bounded here: httplib leaves the body of a reading handler unbounded.
        if (std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) > kMaxBodyBytes) {
            res.status = 413;
            BoundedHttpServer::closeAfterThisReply();  // the body is left unread
            return;
        }
        std::string body;
        bool tooLarge = false;
        reader([&body, &tooLarge](const char* data, size_t length) {
            tooLarge = body.size() + length > kMaxBodyBytes;
            if (!tooLarge) body.append(data, length);
            return !tooLarge;
        });
        if (tooLarge) {
            res.status = 413;
            BoundedHttpServer::closeAfterThisReply();  // the rest of the body is left unread
            return;
        }
        httplib::Request form = req;
        httplib::detail::parse_query_text(body, form.params);
        form.body = std::move(body);
        handler(form, res);
    });
}

int HttpFront::start(const std::string& host, int port) {
    if (thread_.joinable()) return port_;
    bool bound = port == 0 ? (port_ = server_.bind_to_any_port(host)) > 0 : server_.bind_to_port(host, port);
    if (!bound) {
        port_ = -1;
        return -1;
    }
    if (port != 0) port_ = port;
    server_.setAcceptQueue(kAcceptQueue);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only takes effect once the loop runs.
    while (!server_.is_running()) std::this_thread::yield();
    return port_;
}

void HttpFront::stop() {
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
}

}  // namespace nestora::server
