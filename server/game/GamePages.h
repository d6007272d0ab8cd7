#pragma once
// The game server's plain pages: the Odnoklassniki code-exchange page, the shared-link page
// and the folder of wall-post pictures.

#include <filesystem>
#include <string>

#include "server/http/HttpFront.h"

namespace nestora::server {

/// What one of these pages answers.
struct PageAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "text/html; charset=utf-8";
    std::string location;  ///< a redirect target, when not empty
};

/// The pages themselves, free of HTTP so that they can be checked directly.
class GamePages {
public:
    explicit GamePages(std::filesystem::path postsDir) : postsDir_(std::move(postsDir)) {}

    /// "okAuth.php": the login web view arrives first with the network's `code`, then with the
    /// tokens. The code exchange needs the network application's secret, which this server does
    /// not hold yet, so an arrival with a code is sent on to an address with "error" in it
    /// (the client then closes the login view); an arrival with the tokens gets a short page.
    PageAnswer okAuth(const std::string& code, bool hasTokens, const std::string& error) const;
    /// "okMobile.html": the page shared links point to.
    PageAnswer okMobile() const;
    /// One picture of "assets/posts/"; only plain picture names, never a listing.
    PageAnswer post(const std::string& name) const;

    static bool isPictureName(const std::string& name);

private:
    std::filesystem::path postsDir_;
};

/// Registers "okAuth.php", "okMobile.html" and "assets/posts/" under "/nestora_mobile/";
/// the pictures are read from `postsDir`.
void registerGamePages(HttpFront& front, std::filesystem::path postsDir);

}  // namespace nestora::server
