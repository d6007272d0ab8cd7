#pragma once
// The front's table of routes: which handler answers a method and path, and how large a body
// it takes.

#include <cstddef>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "server/http/HttpMessage.h"

namespace nestora::server {

/// Receives one log line (thread-safe).
using LogFn = std::function<void(const std::string&)>;

/// Routes matched in the order they were added; a pattern is a regular expression over the whole
/// path (its groups go to `HttpRequest::matches`), compared as text when it has no groups or
/// classes. GET routes answer HEAD too. Read-only once the front serves.
class HttpRoutes {
public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;

    /// What the front needs to know of a request's route before it reads the body.
    struct Found {
        const Handler* handler = nullptr;
        size_t maxBodyBytes = 0;
        std::vector<std::string> matches;
    };

    void add(std::string method, const std::string& pattern, Handler handler, size_t maxBodyBytes);
    /// The route of a method and decoded path; none answers 404.
    std::optional<Found> find(const std::string& method, const std::string& path) const;

private:
    struct Route {
        std::string method;
        std::string literal;
        std::optional<std::regex> pattern;
        Handler handler;
        size_t maxBodyBytes;
    };
    std::vector<Route> routes_;
};

/// Runs a request through its route's handler: a handler's exception answers 500 (logged), and an
/// error status without a body gets `{"error":STATUS}`, as the clients expect.
void answerRequest(const HttpRoutes::Handler* handler, const HttpRequest& request, HttpResponse& response,
                   const LogFn& log);

}  // namespace nestora::server
