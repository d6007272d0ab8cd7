#pragma once
// A loopback stand-in for the social networks: their login pages, APIs and share pages on one
// port per network, speaking each network's wire format, seeded from a JSON file.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace nestora::fakesocial {

/// How a route misbehaves when told to ("POST /_fake/fail").
enum class FailMode { Off, Deny, Error, Hang, Drop, NotJson, BadSig };
/// The mode of its name ("deny", "error", "hang", "drop", "notjson", "badsig", "off"); none
/// for another.
std::optional<FailMode> failModeNamed(const std::string& name);

/// The port of each network (0: a free one).
struct ProviderPorts {
    int vk = 0, ok = 0, mm = 0;
};

/// The provider: start() binds the ports (0 picks a free one) and serves on threads of its
/// own until stop(). The seed holds per network ("vk", "ok", "mm") the player, the users with
/// their profile fields, the player's friends, the ids that play and the keys only the game
/// server may know (the VK service key). Tokens are issued by the login page and by
/// "POST /_fake/token"; every API call checks its token, every request is logged as one JSON
/// line ({net, route, sig, status}) with no secret or token in it.
class FakeSocialProvider {
public:
    using Ports = ProviderPorts;

    explicit FakeSocialProvider(nlohmann::json seed);
    ~FakeSocialProvider();
    FakeSocialProvider(const FakeSocialProvider&) = delete;
    FakeSocialProvider& operator=(const FakeSocialProvider&) = delete;

    /// Binds 127.0.0.1 on the wanted ports and starts serving; false when a port is taken.
    bool start(Ports wanted = {});
    void stop();
    Ports ports() const { return ports_; }
    /// "http://127.0.0.1:PORT" of a network ("vk", "ok", "mm").
    std::string base(const std::string& network) const;

    /// The settings nestora-server needs to check this provider's VK and Mail.ru tokens and to
    /// exchange its Odnoklassniki codes.
    nlohmann::json serverSettings() const;
    /// Where each log line also goes (a --log file).
    void setLogSink(std::function<void(const std::string&)> sink);
    /// The log lines so far.
    std::vector<std::string> logLines() const;

    /// A fresh token of a user, as the login page would issue it (`lifetime` seconds, the
    /// seed's by default; 0 or less makes one that has expired already).
    std::string issueToken(const std::string& network, const std::string& user,
                           std::optional<long long> lifetime = std::nullopt);
    void setFailMode(const std::string& network, const std::string& route, FailMode mode);
    /// The launch parameters VK's application page hands the browser edition of a user (the
    /// seed's player by default): `api_id`, `viewer_id`, a fresh `secret` and `sid`, and
    /// `api_url`, this provider's REST endpoint, which checks their signature.
    std::map<std::string, std::string> vkLaunch(const std::string& viewer = "");

    /// The browser Odnoklassniki edition's session: the key the launch hands over and the
    /// secret that signs its REST requests (served at base("ok") + OK_BROWSER_API_PATH + "fb.do").
    struct OkSession {
        std::string key, secret;
    };
    static inline const std::string OK_BROWSER_API_PATH = "/browser/";
    OkSession issueOkBrowserSession(const std::string& user);
    /// What the players sent through the APIs and share pages so far, one record each
    /// ({net, method, to, text}), in order.
    std::vector<nlohmann::json> sent() const;
    /// Who the login page logs in: the seed's player until "POST /_fake/login-as" names another.
    std::string loginUser(const std::string& network) const;
    /// A user's friends, both ways: those the seed names for the user and those who name the user.
    nlohmann::json friendsOf(const std::string& network, const std::string& user) const;

private:
    struct Token {
        std::string network, user;
        long long issued = 0, expires = 0;
    };
    struct Network;

    void addControlRoutes(Network& net);
    void addVkRoutes(Network& net);
    void addVkBrowserRoutes(httplib::Server& server, Network& net);
    nlohmann::json vkBrowserAnswer(const Network& net, const std::string& viewer,
                                   const httplib::Request& req);
    void addOkRoutes(Network& net);
    void addMmRoutes(Network& net);
    void addPhotoRoute(Network& net);
    void addOkBrowserRoutes(httplib::Server& server);
    nlohmann::json okBrowserUser(const nlohmann::json& who) const;
    static inline const std::string OK_BROWSER_NETWORK = "ok_browser";
    void addLoginRoutes(httplib::Server& server, const std::string& network);
    bool isSeededUser(const std::string& network, const std::string& user) const;
    /// Applies a route's fail mode; true when the reply is made.
    bool misbehave(Network& net, const std::string& route, httplib::Response& res, const std::string& denyTo);
    std::optional<Token> liveToken(const std::string& network, const std::string& token) const;
    void log(const std::string& network, const std::string& route, const std::string& sig, int status);
    const nlohmann::json* user(const Network& net, const std::string& uid) const;
    nlohmann::json vkProfile(const nlohmann::json& user, const std::string& host) const;
    /// The ids of the friends of a network's user (`friendsOf`), and those of them in its
    /// "app_users".
    std::vector<std::string> friendIds(const std::string& network, const std::string& who) const;
    std::vector<std::string> appFriendIds(const std::string& network, const std::string& player) const;
    /// The code the OK login page issued, for its one exchange: the user and the redirect.
    std::map<std::string, std::pair<std::string, std::string>> okCodes_;
    /// Under the mutex.
    std::vector<nlohmann::json> sent_;
    void recordSent(nlohmann::json what);
    /// An Odnoklassniki or Mail.ru profile of a seeded user.
    nlohmann::json okProfile(const nlohmann::json& user, const std::string& host, bool emptyPictures) const;
    nlohmann::json mmProfile(const nlohmann::json& user, const std::string& host) const;

    nlohmann::json seed_;
    std::map<std::string, std::unique_ptr<Network>> networks_;
    Ports ports_;
    mutable std::mutex mutex_;
    std::map<std::string, Token> tokens_;
    std::map<std::string, std::string> loginAs_;  // by network
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> sink_;
    std::atomic<bool> stopping_{false};
    struct VkLaunch {
        std::string viewer, secret;
    };
    std::map<std::string, VkLaunch> vkLaunches_;     // by `sid`, under the mutex
    std::map<std::string, nlohmann::json> vkWalls_;  // posts by owner, newest first, under the mutex
};

/// The seed of tools/fake-social/seed.json (an empty object when it cannot be read).
nlohmann::json defaultSeed();

/// A small round face as PNG bytes, its colour drawn from the id.
std::string facePicture(const std::string& id);

}  // namespace nestora::fakesocial
