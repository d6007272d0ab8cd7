#pragma once
// The game server's plain pages: the Odnoklassniki code-exchange page, the shared-link page
// and the folder of wall-post pictures.

#include <filesystem>
#include <string>
#include <vector>

#include "server/game/OkCodeExchange.h"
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
    /// `postsDirs` in the order they are searched: the operator's folder first, then the
    /// pictures built with the game.
    GamePages(std::vector<std::filesystem::path> postsDirs, const GameSettings& settings, LogFn log)
        : postsDirs_(std::move(postsDirs)), exchange_(settings, std::move(log)) {}

    /// "okAuth.php": the login web view arrives first with the network's `code`, which the page
    /// trades for the tokens and sends the view back to `pageAddress` (its own address, as the
    /// login was started with it) with `access_token`, `refresh_token`, `uid` and `auth_key`;
    /// that second arrival gets a short page. A code the network refuses, or a server without
    /// the application's secret, sends the view to an address with "error" in it (the client
    /// then closes its login view).
    PageAnswer okAuth(const std::string& code, bool hasTokens, const std::string& error,
                      const std::string& pageAddress) const;
    /// "okMobile.html": the page shared links point to.
    PageAnswer okMobile() const;
    /// One picture of "assets/posts/"; only plain picture names, never a listing.
    PageAnswer post(const std::string& name) const;

    static bool isPictureName(const std::string& name);

private:
    std::vector<std::filesystem::path> postsDirs_;
    OkCodeExchange exchange_;
};

/// Registers "okAuth.php", "okMobile.html" and "assets/posts/" under "/nestora_mobile/";
/// the pictures are read from the first of `postsDirs` that holds the name.
void registerGamePages(HttpFront& front, std::vector<std::filesystem::path> postsDirs,
                       const GameSettings& settings, LogFn log);

}  // namespace nestora::server
