#include "server/game/GamePages.h"

#include <fstream>
#include <memory>
#include <regex>

namespace nestora::server {

namespace {
std::string page(const std::string& title, const std::string& text) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title><meta property=\"og:title\" content=\"" + title +
           "\"></head>\n<body><p>" + text + "</p></body></html>\n";
}
}  // namespace

PageAnswer GamePages::okAuth(const std::string& code, bool hasTokens, const std::string& error) const {
    if (hasTokens) return {200, page("Nestora", "Signed in. Returning to the game..."), "text/html; charset=utf-8", {}};
    if (!error.empty()) return {200, page("Nestora", "Sign-in was not completed."), "text/html; charset=utf-8", {}};
    if (code.empty()) return {400, page("Nestora", "No authorization code."), "text/html; charset=utf-8", {}};
    PageAnswer answer{302, page("Nestora", "Sign-in is not available."), "text/html; charset=utf-8", {}};
    answer.location = "okAuth.php?error=code_exchange_unavailable";
    return answer;
}

PageAnswer GamePages::okMobile() const {
    return {200, page("Nestora", "Rescue the birds with me in Nestora!"), "text/html; charset=utf-8", {}};
}

bool GamePages::isPictureName(const std::string& name) {
    static const std::regex pattern(R"([A-Za-z0-9_-]{1,64}\.(jpg|png))");
    return std::regex_match(name, pattern);
}

PageAnswer GamePages::post(const std::string& name) const {
    if (!isPictureName(name)) return {404, "not found", "text/plain", {}};
    std::ifstream in(postsDir_ / name, std::ios::binary);
    if (!in) return {404, "not found", "text/plain", {}};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {200, bytes, name.ends_with(".png") ? "image/png" : "image/jpeg", {}};
}

void registerGamePages(HttpFront& front, std::filesystem::path postsDir) {
    auto pages = std::make_shared<GamePages>(std::move(postsDir));
    auto send = [](httplib::Response& res, const PageAnswer& answer) {
        res.status = answer.status;
        if (!answer.location.empty()) res.set_header("Location", answer.location);
        res.set_content(answer.body, answer.contentType);
    };
    front.get("/nestora_mobile/okAuth.php", [pages, send](const httplib::Request& req, httplib::Response& res) {
        send(res, pages->okAuth(req.get_param_value("code"), req.has_param("access_token"),
                                req.get_param_value("error")));
    });
    front.get("/nestora_mobile/okMobile.html", [pages, send](const httplib::Request&, httplib::Response& res) {
        send(res, pages->okMobile());
    });
    front.get(R"(/nestora_mobile/assets/posts/(.*))", [pages, send](const httplib::Request& req, httplib::Response& res) {
        send(res, pages->post(req.matches[1].str()));
    });
}

}  // namespace nestora::server
