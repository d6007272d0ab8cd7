#pragma once
// What the game server's own calls to the social networks' APIs share.

#include <cstddef>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace httplib {
class Client;
}

namespace nestora::server {

/// How long a network may take to answer, in seconds; no answer by then is no proof.
constexpr int kNetworkTimeoutSeconds = 5;
/// The longest token the server asks a network about.
constexpr std::size_t kMaxNetworkTokenChars = 512;

/// What a network said of a login's token.
struct TokenVerdict {
    bool holds = false;  ///< a live token of the expected user
    std::string why;     ///< why not, for the log line (no token, no key in it)
};

/// A client of the network's API at `base`, with the timeouts above.
std::unique_ptr<httplib::Client> networkClient(const std::string& base);
/// The `error_code` of an answer's `error` object as text; "?" when there is none.
std::string errorCodeText(const nlohmann::json& error);

}  // namespace nestora::server
