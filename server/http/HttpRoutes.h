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
    /// Sends the answer of a request whose handler returned before it had one: called once,
    /// from any thread (best from one of the front's: the reply then goes out on it).
    using Respond = std::function<void(HttpResponse)>;
    /// A handler that answers later, through `Respond`, and holds no thread meanwhile (a
    /// command waiting for the store). The request is valid only during the call.
    using LaterHandler = std::function<void(const HttpRequest&, Respond)>;

    /// What the front needs to know of a request's route before it reads the body.
    struct Found {
        const Handler* handler = nullptr;
        const LaterHandler* later = nullptr;  ///< set instead of `handler` for a route answering later
        size_t maxBodyBytes = 0;
        std::vector<std::string> matches;
    };

    void add(std::string method, const std::string& pattern, Handler handler, size_t maxBodyBytes);
    void addLater(std::string method, const std::string& pattern, LaterHandler handler, size_t maxBodyBytes);
    /// The route of a method and decoded path; none answers 404.
    std::optional<Found> find(const std::string& method, const std::string& path) const;

private:
    struct Route {
        std::string method;
        std::string literal;
        std::optional<std::regex> pattern;
        Handler handler;
        LaterHandler later;
        size_t maxBodyBytes;

        Found found(std::vector<std::string> matches) const;
    };
    void addRoute(Route route, const std::string& pattern);
    std::vector<Route> routes_;
};

/// Runs a request through its route's handler: a handler's exception answers 500 (logged), and an
/// error status without a body gets `{"error":STATUS}`, as the clients expect.
void answerRequest(const HttpRoutes::Handler* handler, const HttpRequest& request, HttpResponse& response,
                   const LogFn& log);
/// Runs a request through a route that answers later; a handler's exception answers 500 at once
/// (logged). Each answer gets the same error body as `answerRequest`'s.
void answerRequestLater(const HttpRoutes::LaterHandler& handler, const HttpRequest& request,
                        HttpRoutes::Respond respond, const LogFn& log);

}  // namespace nestora::server
