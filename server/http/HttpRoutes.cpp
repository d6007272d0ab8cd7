#include "server/http/HttpRoutes.h"

namespace nestora::server {

namespace {
bool isLiteral(const std::string& pattern) {
    // A '.' in a fixed path ("index.php") matches itself as text as well.
    return pattern.find_first_of("()[]*+?\\^$|{}") == std::string::npos;
}
}  // namespace

void HttpRoutes::add(std::string method, const std::string& pattern, Handler handler, size_t maxBodyBytes) {
    Route route{std::move(method), {}, std::nullopt, std::move(handler), maxBodyBytes};
    if (isLiteral(pattern))
        route.literal = pattern;
    else
        route.pattern.emplace(pattern);
    routes_.push_back(std::move(route));
}

std::optional<HttpRoutes::Found> HttpRoutes::find(const std::string& method, const std::string& path) const {
    const std::string& wanted = method == "HEAD" ? std::string("GET") : method;
    for (const Route& route : routes_) {
        if (route.method != wanted) continue;
        if (!route.pattern) {
            if (route.literal == path) return Found{&route.handler, route.maxBodyBytes, {path}};
            continue;
        }
        std::smatch groups;
        if (std::regex_match(path, groups, *route.pattern)) {
            Found found{&route.handler, route.maxBodyBytes, {}};
            for (const auto& group : groups) found.matches.push_back(group.str());
            return found;
        }
    }
    return std::nullopt;
}

void answerRequest(const HttpRoutes::Handler* handler, const HttpRequest& request, HttpResponse& response,
                   const LogFn& log) {
    if (!handler) {
        response.status = 404;
    } else {
        try {
            (*handler)(request, response);
        } catch (const std::exception& e) {
            log("error in " + request.method + " " + request.path + ": " + e.what());
            response = HttpResponse{500, "{\"error\":500}", "application/json", {}, {}, false};
        } catch (...) {
            log("error in " + request.method + " " + request.path + ": unknown error");
            response = HttpResponse{500, "{\"error\":500}", "application/json", {}, {}, false};
        }
    }
    if (response.status >= 400 && response.body.empty() && response.file.empty())
        response.setContent("{\"error\":" + std::to_string(response.status) + "}", "application/json");
}

}  // namespace nestora::server
