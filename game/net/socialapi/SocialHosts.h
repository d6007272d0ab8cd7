#pragma once
// Where the client finds each social network's pages and API.

#include <map>
#include <string>

namespace nestora {

/// The base address ("scheme://host[:port]") of each network host role ("vk_oauth", "vk_api",
/// ...). The build's addresses hold unless the command line's --social-hosts file replaces
/// some (a test run against the loopback provider does).
class SocialHosts final {
public:
    SocialHosts() = delete;

    /// The base address of a role (an unknown role gives "").
    static std::string base(const std::string& role);
    /// The host part of a role's address ("oauth.vk.com", "127.0.0.1:4567").
    static std::string hostName(const std::string& role);

    /// Reads a JSON object of role -> base address. Gives the roles read, or sets `error` for a
    /// file that cannot be read, an unknown role or an address that is not http(s)://host.
    static std::map<std::string, std::string> read(const std::string& file, std::string& error);
    /// Replaces the addresses of those roles.
    static void apply(const std::map<std::string, std::string>& hosts);

    static void resetForTests();

private:
    static std::map<std::string, std::string>& current();
};

}  // namespace nestora
