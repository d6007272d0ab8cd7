/*
 * Keeps the routes in a list scanned from its start, and runs the handler that a lookup yields. A
 * pattern is turned into plain text or a compiled regex when it is added. `find` hands out
 * pointers into the stored routes, so a route added later could leave them dangling. Both ways of
 * answering turn a thrown exception into a 500 and pass the reply through the same error-body
 * step.
 */
#include "server/http/HttpRoutes.h"

namespace nestora::server {

namespace {
bool isLiteral(const std::string& pattern) {
    // A '.' in a fixed path ("index.php") matches itself as text as well.
    return pattern.find_first_of("()[]*+?\\^$|{}") == std::string::npos;
}
}  // namespace

void HttpRoutes::add(std::string method, const std::string& pattern, Handler handler, size_t maxBodyBytes) {
    addRoute(Route{std::move(method), {}, std::nullopt, std::move(handler), {}, maxBodyBytes}, pattern);
}

void HttpRoutes::addLater(std::string method, const std::string& pattern, LaterHandler handler,
                          size_t maxBodyBytes) {
    addRoute(Route{std::move(method), {}, std::nullopt, {}, std::move(handler), maxBodyBytes}, pattern);
}

void HttpRoutes::addRoute(Route route, const std::string& pattern) {
    if (isLiteral(pattern))
        route.literal = pattern;
    else
        route.pattern.emplace(pattern);
    routes_.push_back(std::move(route));
}

HttpRoutes::Found HttpRoutes::Route::found(std::vector<std::string> matches) const {
    // A set `later` wins, so exactly one of the two pointers is non-null.
    return Found{later ? nullptr : &handler, later ? &later : nullptr, maxBodyBytes, std::move(matches)};
}

std::optional<HttpRoutes::Found> HttpRoutes::find(const std::string& method, const std::string& path) const {
    const std::string& wanted = method == "HEAD" ? std::string("GET") : method;
    for (const Route& route : routes_) {
        if (route.method != wanted) continue;
        if (!route.pattern) {
            if (route.literal == path) return route.found({path});
            continue;
        }
        std::smatch groups;
        // The whole path has to match, not a part of it. The groups are copied into strings
        // because `smatch` only points into `path`; an optional group that took no part becomes
        // "", which keeps the later indexes in place.
        if (std::regex_match(path, groups, *route.pattern)) {
            std::vector<std::string> matches;
            for (const auto& group : groups) matches.push_back(group.str());
            return route.found(std::move(matches));
        }
    }
    return std::nullopt;
}

namespace {
HttpResponse failed(const HttpRequest& request, const std::string& why, const LogFn& log) {
    log("error in " + request.method + " " + request.path + ": " + why);
    return HttpResponse{500, "{\"error\":500}", "application/json", {}, {}, false};
}

void fillErrorBody(HttpResponse& response) {
    // A reply that streams a file has an empty `body` too, so `file` is tested as well.
    if (response.status >= 400 && response.body.empty() && response.file.empty())
        response.setContent("{\"error\":" + std::to_string(response.status) + "}", "application/json");
}
}  // namespace

void answerRequest(const HttpRoutes::Handler* handler, const HttpRequest& request, HttpResponse& response,
                   const LogFn& log) {
    if (!handler) {
        response.status = 404;
    } else {
        try {
            (*handler)(request, response);
        } catch (const std::exception& e) {
            // Whatever the handler had filled in before it threw is replaced as a whole.
            response = failed(request, e.what(), log);
        } catch (...) {
            response = failed(request, "unknown error", log);
        }
    }
    fillErrorBody(response);
}

void answerRequestLater(const HttpRoutes::LaterHandler& handler, const HttpRequest& request,
                        HttpRoutes::Respond respond, const LogFn& log) {
    HttpRoutes::Respond filled = [respond = std::move(respond)](HttpResponse response) {
        fillErrorBody(response);
        respond(std::move(response));
    };
    // A handler that throws has not handed `respond` on (it answers nothing before it returns).
    try {
        // The handler gets its own copy of the wrapper and may keep it after this call returns;
        // the one here stays usable for the catch blocks.
        handler(request, filled);
    } catch (const std::exception& e) {
        filled(failed(request, e.what(), log));
    } catch (...) {
        filled(failed(request, "unknown error", log));
    }
}

}  // namespace nestora::server
