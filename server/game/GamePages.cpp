/*
 * Serves the sign-in return page, a fixed shared-link page and post pictures. The page methods
 * return a PageAnswer, which the registered routes turn into the HTTP response. A successful
 * sign-in passes through okAuth twice: first with a code, which is exchanged and answered with a
 * redirect, then with the tokens in the query. The three routes share one GamePages object.
 */
#include "server/game/GamePages.h"

#include <fstream>
#include <memory>
#include <regex>

#include "protocol/URLEncoding.h"

namespace nestora::server {

namespace {
constexpr size_t kMaxCodeChars = 512;

// Both texts go into the HTML as they are, so callers must pass text that is already valid markup.
std::string page(const std::string& title, const std::string& text) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title><meta property=\"og:title\" content=\"" + title + "\"></head>\n<body><p>" + text +
           "</p></body></html>\n";
}
}  // namespace

PageAnswer GamePages::okAuth(const std::string& code, bool hasTokens, const std::string& error,
                             const std::string& pageAddress) const {
    // Checked first because the redirect built below carries tokens but no code; the code check
    // would answer that second arrival with 400.
    if (hasTokens)
        return {200, page("Nestora", "Signed in. Returning to the game..."), "text/html; charset=utf-8", {}};
    // The error redirects below also land here, which ends the round trip without another
    // exchange.
    if (!error.empty())
        return {200, page("Nestora", "Sign-in was not completed."), "text/html; charset=utf-8", {}};
    // A code of 512 characters still goes on to the exchange; 513 gets the 400.
    if (code.empty() || code.size() > kMaxCodeChars)
        return {400, page("Nestora", "No authorization code."), "text/html; charset=utf-8", {}};
    PageAnswer answer{302, page("Nestora", "Returning to the game..."), "text/html; charset=utf-8", {}};
    if (!exchange_.available()) {
        answer.location = pageAddress + "?error=code_exchange_unavailable";
        return answer;
    }
    auto login = exchange_.exchange(code, pageAddress);
    if (!login) {
        answer.location = pageAddress + "?error=code_exchange_failed";
        return answer;
    }
    // Each value is encoded so that a "&" or "+" inside it cannot split or change the query.
    answer.location = pageAddress + "?access_token=" + URLEncoding::urlEncode(login->accessToken) +
                      "&refresh_token=" + URLEncoding::urlEncode(login->refreshToken) +
                      "&uid=" + URLEncoding::urlEncode(login->uid) +
                      "&auth_key=" + URLEncoding::urlEncode(login->authKey) +
                      "&session_secret_key=" + URLEncoding::urlEncode(login->sessionSecretKey);
    return answer;
}

PageAnswer GamePages::okMobile() const {
    return {200, page("Nestora", "Rescue the birds with me in Nestora!"), "text/html; charset=utf-8", {}};
}

bool GamePages::isPictureName(const std::string& name) {
    // The whole name must match: "bird_1.png" passes, while "a.b.png" and "x/y.png" fail, since
    // the only dot allowed is the one before the extension.
    static const std::regex pattern(R"([A-Za-z0-9_-]{1,64}\.(jpg|png))");
    return std::regex_match(name, pattern);
}

PageAnswer GamePages::post(const std::string& name) const {
    if (!isPictureName(name)) return {404, "not found", "text/plain", {}};
    for (const auto& folder : postsDirs_) {
        std::ifstream in(folder / name, std::ios::binary);
        // A folder without the picture is skipped, so an earlier folder's file hides a later one
        // of the same name.
        if (!in) continue;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return {200, bytes, name.ends_with(".png") ? "image/png" : "image/jpeg", {}};
    }
    return {404, "not found", "text/plain", {}};
}

void registerGamePages(HttpFront& front, std::vector<std::filesystem::path> postsDirs,
                       const GameSettings& settings, LogFn log) {
    // The route handlers hold copies of this pointer, which keeps the pages alive after this
    // function returns.
    auto pages = std::make_shared<GamePages>(std::move(postsDirs), settings, std::move(log));
    auto send = [](HttpResponse& res, PageAnswer answer) {
        res.status = answer.status;
        if (!answer.location.empty()) res.setHeader("Location", answer.location);
        res.setContent(std::move(answer.body), std::move(answer.contentType));
    };
    front.get("/nestora_mobile/okAuth.php", [pages, send](const HttpRequest& req, HttpResponse& res) {
        // The address the login was started with: this page under the host the view asked.
        const std::string host = req.header("Host");
        // The host becomes part of the redirect target, so only a plain name with an optional port
        // is taken, such as "localhost:8080".
        static const std::regex hostPattern(R"([A-Za-z0-9.\-]{1,253}(:[0-9]{1,5})?)");
        if (!std::regex_match(host, hostPattern)) {
            send(res, {400, page("Nestora", "Bad request."), "text/html; charset=utf-8", {}});
            return;
        }
        const std::string self = "http://" + host + "/nestora_mobile/okAuth.php";
        send(res, pages->okAuth(req.param("code"), req.hasParam("access_token"), req.param("error"), self));
    });
    front.get("/nestora_mobile/okMobile.html",
              [pages, send](const HttpRequest&, HttpResponse& res) { send(res, pages->okMobile()); });
    front.get(
        R"(/nestora_mobile/assets/posts/(.*))",
        [pages, send](const HttpRequest& req, HttpResponse& res) { send(res, pages->post(req.match(1))); });
}

}  // namespace nestora::server
