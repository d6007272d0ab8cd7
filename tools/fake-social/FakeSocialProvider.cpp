/*
 * Plays three social networks, vk, ok and mm, as HTTP servers on the local machine, answering from
 * a JSON seed. The constructor registers the routes, start binds the ports and runs one listening
 * thread for each network, and stop or the destructor ends them. A typical handler checks the
 * request, lets misbehave replace the answer if a failure was ordered for the route, otherwise
 * answers from the seed and the issued tokens, and logs the result. Handlers run on server
 * threads, so mutex_ guards the tokens, failure modes, log, sink and sent records.
 */
#include "tools/fake-social/FakeSocialProvider.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

#include "game/net/socialapi/SocialSettings.h"
#include "tools/fake-social/ProviderNetwork.h"
#include "tools/fake-social/WireText.h"

namespace nestora::fakesocial {

namespace {

using namespace std::chrono_literals;

// Upper limit for how long a request in Hang mode occupies its handler.
constexpr auto kLongestHang = 60s;
// /authorize compares the scope as one string, so the same words in another order are refused.
constexpr const char* VK_SCOPE = "notify,friends,wall";

// VK's error record.
nlohmann::json vkError(int code, const std::string& message) {
    // nlohmann reads a brace list of pairs that start with a text as an object. The result is
    // {"error": {"error_code": ..., "error_msg": ...}}.
    return {{"error", {{"error_code", code}, {"error_msg", message}}}};
}

}  // namespace

nlohmann::json errorReply(const std::string& network, int code, const std::string& message) {
    // Odnoklassniki names the error at the top; VK and Mail.ru in an "error" record.
    if (network == "ok") return {{"error_code", code}, {"error_msg", message}, {"error_data", nullptr}};
    return vkError(code, message);
}

namespace {

bool isVkAppId(const std::string& id) {
    return id == SocialSettings::PRODUCTION.vkmAppId || id == SocialSettings::TEST.vkmAppId;
}

}  // namespace

// Parsing is told not to throw, so a missing or malformed file gives a value that is not an object
// and ends up as an empty seed. The constructor then adds an empty record for each network.
nlohmann::json defaultSeed() {
    std::ifstream in(NESTORA_FAKE_SOCIAL_SEED, std::ios::binary);
    auto seed = nlohmann::json::parse(in, nullptr, false);
    return seed.is_object() ? seed : nlohmann::json::object();
}

// An unknown name gives no value, which differs from "off": the control route refuses the first
// and clears the mode for the second.
std::optional<FailMode> failModeNamed(const std::string& name) {
    static const std::map<std::string, FailMode> modes = {
        {"off", FailMode::Off},      {"deny", FailMode::Deny}, {"error", FailMode::Error},
        {"hang", FailMode::Hang},    {"drop", FailMode::Drop}, {"notjson", FailMode::NotJson},
        {"badsig", FailMode::BadSig}};
    const auto it = modes.find(name);
    return it == modes.end() ? std::nullopt : std::optional<FailMode>(it->second);
}

FakeSocialProvider::FakeSocialProvider(nlohmann::json seed) : seed_(std::move(seed)) {
    for (const char* name : {"vk", "ok", "mm"}) {
        // The handlers keep a raw pointer to their Network. Holding it through a unique_ptr leaves
        // its address unchanged when it moves into the map.
        auto net = std::make_unique<Network>();
        net->name = name;
        // One request a connection: a stop never waits for an idle client's connection.
        net->server.set_keep_alive_max_count(1);
        net->server.set_keep_alive_timeout(1);
        // Gives each network an object in the seed before any route is added. Later code indexes
        // seed_ by network without a test, and the const operator[] must not meet an absent key.
        if (!seed_.contains(name) || !seed_[name].is_object()) seed_[name] = nlohmann::json::object();
        addControlRoutes(*net);
        addPhotoRoute(*net);
        addLoginRoutes(net->server, net->name);
        if (net->name == "vk") addVkRoutes(*net);
        if (net->name == "vk") addVkBrowserRoutes(net->server, *net);
        if (net->name == "ok") addOkBrowserRoutes(net->server);
        if (net->name == "ok") addOkRoutes(*net);
        if (net->name == "mm") addMmRoutes(*net);
        networks_[name] = std::move(net);
    }
}

// The threads have to be joined before the members go: destroying a joinable std::thread
// terminates the program.
FakeSocialProvider::~FakeSocialProvider() {
    stop();
}

// All ports are bound before the first thread starts, so a port that is taken makes this return
// false with no server listening.
bool FakeSocialProvider::start(Ports wanted) {
    const std::map<std::string, int> ports = {{"vk", wanted.vk}, {"ok", wanted.ok}, {"mm", wanted.mm}};
    for (auto& [name, net] : networks_) {
        const int port = ports.at(name);
        // Port 0 asks for any free port. bind_to_port only reports success, so its result is
        // turned into the port number or -1 to match the other branch.
        net->port = port == 0 ? net->server.bind_to_any_port("127.0.0.1")
                              : (net->server.bind_to_port("127.0.0.1", port) ? port : -1);
        if (net->port <= 0) return false;
    }
    // Waits until each server reports that it is running, so requests can be sent as soon as start
    // returns and a stop right after it finds a running server.
    for (auto& [name, net] : networks_) {
        Network* raw = net.get();
        net->thread = std::thread([raw] { raw->server.listen_after_bind(); });
        while (!net->server.is_running()) std::this_thread::yield();
    }
    ports_ = {networks_["vk"]->port, networks_["ok"]->port, networks_["mm"]->port};
    return true;
}

void FakeSocialProvider::stop() {
    // Must be set before the joins. A handler in Hang mode looks at it every 50 ms; otherwise the
    // join could wait out the whole hang.
    stopping_ = true;
    for (auto& [name, net] : networks_) {
        // Skips networks whose thread was not started or is already joined, which makes a second
        // call, such as the destructor's, harmless.
        if (!net->thread.joinable()) continue;
        net->server.stop();
        net->thread.join();
    }
}

// Gives an empty string for an unknown network. Ask after start, which fills in the real port.
std::string FakeSocialProvider::base(const std::string& network) const {
    const auto it = networks_.find(network);
    return it == networks_.end() ? std::string() : "http://127.0.0.1:" + std::to_string(it->second->port);
}

// Collects the application ids, the keys and this provider's own addresses in one record. The
// secrets come from the same seed fields that the handlers read, and a key absent from the seed
// becomes an empty text.
nlohmann::json FakeSocialProvider::serverSettings() const {
    return {{"vk_app_id", SocialSettings::apps().vkmAppId},
            {"vk_service_key", seed_["vk"].value("service_key", std::string())},
            {"vk_api", base("vk")},
            {"ok_app_id", SocialSettings::apps().okmAppId},
            {"ok_app_key", SocialSettings::apps().okmAppKey},
            {"ok_app_secret", seed_["ok"].value("secret_key", std::string())},
            {"ok_api", base("ok")},
            {"mm_app_id", SocialSettings::apps().mmAppId},
            {"mm_secret_key", seed_["mm"].value("secret_key", std::string())},
            {"mm_api", base("mm")}};
}

std::vector<std::string> FakeSocialProvider::friendIds(const std::string& network,
                                                       const std::string& who) const {
    std::vector<std::string> ids;
    for (const auto& id : friendsOf(network, who)) ids.push_back(idText(id));
    return ids;
}

// Keeps the friends who are also players of the app, in the order of the friend list and without
// the player. Friends 1, 2, 3 with app_users 3, 1, 9 give 1, 3. Ids are compared as text.
std::vector<std::string> FakeSocialProvider::appFriendIds(const std::string& network,
                                                          const std::string& player) const {
    const auto players = seed_.at(network).value("app_users", nlohmann::json::array());
    std::vector<std::string> ids;
    for (const auto& friendId : friendIds(network, player))
        for (const auto& other : players)
            if (friendId == idText(other) && friendId != player) ids.push_back(friendId);
    return ids;
}

// log calls the sink while it holds mutex_, so lines arrive one at a time and in the order they
// are stored. A sink that calls logLines() or sent() would ask for that same mutex again.
void FakeSocialProvider::setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

// Returns a copy, so the caller can walk it while handlers go on appending.
std::vector<std::string> FakeSocialProvider::logLines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<nlohmann::json> FakeSocialProvider::sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

void FakeSocialProvider::recordSent(nlohmann::json what) {
    std::lock_guard lock(mutex_);
    sent_.push_back(std::move(what));
}

// Handlers call this last, when the status is settled. Each entry is one line of JSON, such as
// {"net":"vk","route":"/authorize","sig":"ok","status":302}; dump() escapes line breaks inside
// values. The text is built before the lock is taken.
void FakeSocialProvider::log(const std::string& network, const std::string& route, const std::string& sig,
                             int status) {
    // A handler that set no status answers 200.
    const std::string line =
        nlohmann::json{
            {"net", network}, {"route", route}, {"sig", sig}, {"status", status < 0 ? 200 : status}}
            .dump();
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
    if (sink_) sink_(line);
}

// An explicit lifetime wins over the seed's token_lifetime, and without either a token lasts 86400
// seconds, one day. A lifetime of 0 is allowed and gives a token that liveToken already refuses.
std::string FakeSocialProvider::issueToken(const std::string& network, const std::string& user,
                                           std::optional<long long> lifetime) {
    const long long seconds = lifetime ? *lifetime : seed_[network].value("token_lifetime", 86400LL);
    const std::string token = randomHex(64);
    const long long now = nowSeconds();
    std::lock_guard lock(mutex_);
    tokens_[token] = {network, user, now, now + seconds};
    return token;
}

std::optional<FakeSocialProvider::Token> FakeSocialProvider::liveToken(const std::string& network,
                                                                       const std::string& token) const {
    std::lock_guard lock(mutex_);
    const auto it = tokens_.find(token);
    // A token counts only on the network that issued it, and it is dead from the very second of
    // its expiry: one issued at 1000 for 60 seconds is refused at 1060.
    if (it == tokens_.end() || it->second.network != network || it->second.expires <= nowSeconds())
        return std::nullopt;
    // A copy is returned, so the caller can use it after the lock is released.
    return it->second;
}

// The route has to be the exact string a handler passes to misbehave, such as
// "/method/friends.get"; another one is stored without effect. An absent entry means Off, so Off
// erases. A mode stays until it is changed, and an unknown network throws.
void FakeSocialProvider::setFailMode(const std::string& network, const std::string& route, FailMode mode) {
    std::lock_guard lock(mutex_);
    auto& modes = networks_.at(network)->failModes;
    if (mode == FailMode::Off)
        modes.erase(route);
    else
        modes[route] = mode;
}

// Returns true when it has filled in the response, and the caller must then add no answer of its
// own. denyTo is the address a refusal redirects to; when empty, a refusal is an error record.
bool FakeSocialProvider::misbehave(Network& net, const std::string& route, httplib::Response& res,
                                   const std::string& denyTo) {
    // The mode is copied out and the lock released before acting on it. Sleeping through a hang
    // with mutex_ held would block every handler that logs or looks up a token.
    FailMode mode = FailMode::Off;
    {
        std::lock_guard lock(mutex_);
        const auto it = net.failModes.find(route);
        if (it != net.failModes.end()) mode = it->second;
    }
    switch (mode) {
        case FailMode::Off:
            return false;
        case FailMode::Deny:
            if (denyTo.empty()) {
                res.status = 403;
                res.set_content(errorReply(net.name, 7, "Permission to perform this action is denied").dump(),
                                kJson);
            } else {
                res.status = 302;
                res.set_header("Location", denyTo);
            }
            return true;
        case FailMode::Error:
            // No status is set, so the error travels in the body of a 200 reply; BadSig does the
            // same.
            res.set_content(errorReply(net.name, 10, "Internal server error").dump(), kJson);
            return true;
        case FailMode::BadSig:
            res.set_content(errorReply(net.name, 104, "PARAM_SIGNATURE : Invalid signature").dump(), kJson);
            return true;
        case FailMode::Hang:
            // Sleeps in short steps so that stop is noticed: 60 s in steps of 50 ms is at most
            // 1200 rounds. The reply afterwards is a 504 without a body.
            for (auto waited = 0ms; waited < kLongestHang && !stopping_; waited += 50ms)
                std::this_thread::sleep_for(50ms);
            res.status = 504;
            return true;
        case FailMode::Drop:
            // A reply announced longer than what is sent: the connection ends short.
            res.set_content_provider(
                64, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; }, nullptr);
            return true;
        case FailMode::NotJson:
            // Also goes out as a 200, so only parsing the body shows the caller that something is
            // wrong.
            res.set_content("<html><body>Service unavailable</body></html>", kHtml);
            return true;
    }
    // Each case above returns; this covers a value that has no case.
    return false;
}

// Registered on each network's own server, so a failure ordered through one port does not touch
// the other two.
void FakeSocialProvider::addControlRoutes(Network& net) {
    Network* raw = &net;
    net.server.Post("/_fake/fail", [this, raw](const httplib::Request& req, httplib::Response& res) {
        const auto mode = failModeNamed(req.get_param_value("mode"));
        const std::string route = req.get_param_value("route");
        // The empty test stands before the look at the first character. A valid order is
        // route=/authorize with mode=deny, and mode=off takes it back.
        if (!mode || route.empty() || route[0] != '/') {
            res.status = 400;
            res.set_content("route=/PATH and mode=deny|error|hang|drop|notjson|badsig|off\n", "text/plain");
        } else {
            setFailMode(raw->name, route, *mode);
            res.set_content("ok\n", "text/plain");
        }
        log(raw->name, "/_fake/fail", "none", res.status);
    });
    net.server.Post("/_fake/token", [this, raw](const httplib::Request& req, httplib::Response& res) {
        const std::string who = req.get_param_value("user");
        std::optional<long long> lifetime;
        // Lets a caller ask for an expired token with expires_in=0. strtoll gives 0 for text that
        // is no number, with the same effect.
        if (req.has_param("expires_in"))
            lifetime = std::strtoll(req.get_param_value("expires_in").c_str(), nullptr, 10);
        if (who.empty() || !user(*raw, who)) {
            res.status = 400;
            res.set_content("user=ID of a seeded user\n", "text/plain");
        } else {
            const std::string token = issueToken(raw->name, who, lifetime);
            // Repeats the choice made inside issueToken, with the same default. Change both
            // together, or the announced lifetime will differ from the real one.
            const long long expiresIn =
                lifetime ? *lifetime : seed_[raw->name].value("token_lifetime", 86400LL);
            res.set_content(
                nlohmann::json{{"access_token", token}, {"expires_in", expiresIn}, {"user_id", idValue(who)}}
                    .dump(),
                kJson);
        }
        log(raw->name, "/_fake/token", "none", res.status);
    });
    // Reading the log adds no line to it.
    net.server.Get("/_fake/log", [this](const httplib::Request&, httplib::Response& res) {
        std::string text;
        for (const auto& line : logLines()) text += line + "\n";
        res.set_content(text, "text/plain; charset=utf-8");
    });
}

void FakeSocialProvider::addPhotoRoute(Network& net) {
    Network* raw = &net;
    net.server.Get(R"(/photos/(\w+)\.png)", [this, raw](const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.matches[1];
        const nlohmann::json* who = user(*raw, id);
        // Only a seeded user whose photo is "face" has a picture here. An unknown id and any other
        // photo value both answer 404.
        if (!who || who->value("photo", std::string()) != "face") {
            res.status = 404;
            res.set_content("no photo\n", "text/plain");
        } else {
            res.set_content(facePicture(id), "image/png");
        }
        // Logged without the id, so all pictures share one route name.
        log(raw->name, "/photos", "none", res.status);
    });
}

// Returns a pointer into seed_, which holds only while that user list is left unchanged. Ids are
// compared as text, so a number and a text with the same digits match; of two entries with one uid
// the first wins.
const nlohmann::json* FakeSocialProvider::user(const Network& net, const std::string& uid) const {
    const auto& users = seed_.at(net.name);
    const auto list = users.find("users");
    if (list == users.end() || !list->is_array()) return nullptr;
    for (const auto& entry : *list)
        if (entry.is_object() && idText(entry.value("uid", nlohmann::json())) == uid) return &entry;
    return nullptr;
}

// The picture links use the Host header of the request, so they lead back to the server the client
// has just reached.
nlohmann::json FakeSocialProvider::vkProfile(const nlohmann::json& who, const std::string& host) const {
    const std::string uid = idText(who.value("uid", nlohmann::json()));
    const std::string photo = who.value("photo", std::string());
    nlohmann::json profile = {{"uid", idValue(uid)},
                              {"first_name", who.value("first_name", std::string())},
                              {"last_name", who.value("last_name", std::string())},
                              {"sex", who.value("sex", 0)},
                              {"online", who.value("online", 0)}};
    // Any value but "camera" links to /photos, including a missing one; that route then answers
    // 404 unless the value is "face".
    profile["photo_medium"] = photo == "camera" ? "http://" + host + "/images/camera_100.png"
                                                : "http://" + host + "/photos/" + uid + ".png";
    // The birth date is left out instead of being sent empty.
    if (const std::string bdate = who.value("bdate", std::string()); !bdate.empty()) profile["bdate"] = bdate;
    return profile;
}

void FakeSocialProvider::addVkRoutes(Network& net) {
    Network* raw = &net;
    auto& server = net.server;
    server.Get("/authorize", [this, raw](const httplib::Request& req, httplib::Response& res) {
        const std::string host = req.get_header_value("Host");
        const std::string redirect = req.get_param_value("redirect_uri");
        // Each parameter must match exactly, and the redirect must return to /blank.html on the
        // same host and port. A different value for any of them leads to the error page.
        const bool wellFormed =
            isVkAppId(req.get_param_value("client_id")) && req.get_param_value("scope") == VK_SCOPE &&
            req.get_param_value("response_type") == "token" && req.get_param_value("display") == "mobile" &&
            req.get_param_value("v") == "4.0" && redirect == "http://" + host + "/blank.html";
        const std::string sig = wellFormed ? "ok" : "bad";
        // Tested before the failure modes, so a malformed request gets /error even while a failure
        // is ordered for this route.
        if (!wellFormed) {
            res.status = 302;
            res.set_header("Location", "/error?err=2");
        } else if (!misbehave(
                       *raw, "/authorize", res,
                       redirect +
                           "#error=access_denied&error_reason=user_denied&error_description=User+denied")) {
            const std::string player = loginUser("vk");
            // issueToken is called below without a lifetime and falls back to this same value, so
            // expires_in matches the token's real life.
            const long long lifetime = seed_["vk"].value("token_lifetime", 86400LL);
            res.status = 302;
            // The values follow a #, and a browser does not send that part to the server. The
            // client has to read the token from the address; the request for /blank.html does not
            // carry it.
            res.set_header("Location", redirect + "#access_token=" + issueToken("vk", player) +
                                           "&expires_in=" + std::to_string(lifetime) + "&user_id=" + player);
        }
        log("vk", "/authorize", sig, res.status);
    });
    server.Get("/blank.html", [this, raw](const httplib::Request&, httplib::Response& res) {
        if (!misbehave(*raw, "/blank.html", res, {})) res.set_content("<html><body></body></html>", kHtml);
        log("vk", "/blank.html", "none", res.status);
    });
    server.Get("/error", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body>Error: the application's request is not valid</body></html>", kHtml);
        log("vk", "/error", "none", res.status);
    });
    // The API methods the game calls, each with the caller's token.
    const auto method = [this, raw, &server](
                            const std::string& name,
                            std::function<nlohmann::json(const httplib::Request&, const Token&)> answer) {
        const std::string route = "/method/" + name;
        // This handler outlives the function that registers it, so it holds copies of route and
        // answer and a pointer to the Network.
        server.Get(route, [this, raw, route, answer](const httplib::Request& req, httplib::Response& res) {
            const std::string token = req.get_param_value("access_token");
            const auto live = token.empty() ? std::nullopt : liveToken("vk", token);
            // The log tells a call without a token ("none") from one whose token is unknown,
            // expired or from another network ("bad").
            const std::string sig = token.empty() ? "none" : (live ? "ok" : "bad");
            // The token is checked before the failure mode, so an ordered failure is seen only by
            // callers with a live token.
            if (!live) {
                res.set_content(vkError(5, "User authorization failed: invalid access_token").dump(), kJson);
            } else if (!misbehave(*raw, route, res, {})) {
                res.set_content(nlohmann::json{{"response", answer(req, *live)}}.dump(), kJson);
            }
            log("vk", route, sig, res.status);
        });
    };
    // The same selection as appFriendIds, but the ids go out in the JSON form they have in the
    // friend list instead of as text.
    method("friends.getAppUsers", [this](const httplib::Request&, const Token& token) {
        nlohmann::json ids = nlohmann::json::array();
        const auto& vk = seed_["vk"];
        for (const auto& friendId : friendsOf("vk", token.user))
            for (const auto& player : vk.value("app_users", nlohmann::json::array()))
                if (idText(friendId) == idText(player) && idText(friendId) != token.user)
                    ids.push_back(friendId);
        return ids;
    });
    method("friends.get", [this](const httplib::Request& req, const Token& token) {
        // Without a count up to 5000 friends are sent. With count=2, friends 5, 6, 7 give 5, 6; a
        // count of 0 or one that is no number gives an empty list.
        const long long count =
            req.has_param("count") ? std::strtoll(req.get_param_value("count").c_str(), nullptr, 10) : 5000;
        nlohmann::json ids = nlohmann::json::array();
        for (const auto& friendId : friendsOf("vk", token.user))
            if (static_cast<long long>(ids.size()) < count) ids.push_back(friendId);
        return ids;
    });
    method("users.get", [this, raw](const httplib::Request& req, const Token&) {
        nlohmann::json profiles = nlohmann::json::array();
        // Unknown ids are skipped without an error, so the reply can hold fewer profiles than were
        // asked for. The order follows uids.
        for (const auto& id : splitIds(req.get_param_value("uids")))
            if (const nlohmann::json* who = user(*raw, id))
                profiles.push_back(vkProfile(*who, req.get_header_value("Host")));
        return profiles;
    });
    // Not registered through method, because access_token carries the service key here and the
    // player's token comes in the separate parameter token.
    server.Get("/method/secure.checkToken", [this, raw](const httplib::Request& req, httplib::Response& res) {
        const std::string serviceKey = seed_["vk"].value("service_key", std::string());
        // A seed without a service key accepts no caller, not even one that sends an empty key.
        const bool keyOk = !serviceKey.empty() && req.get_param_value("access_token") == serviceKey;
        const auto live = liveToken("vk", req.get_param_value("token"));
        if (!keyOk) {
            res.set_content(vkError(5, "User authorization failed: invalid service key").dump(), kJson);
        } else if (!misbehave(*raw, "/method/secure.checkToken", res, {})) {
            // A dead token gets error 15, which sets it apart from the error 5 for a wrong key. A
            // live one is described with its user and the times of issue and expiry.
            if (!live)
                res.set_content(vkError(15, "Access denied: invalid token").dump(), kJson);
            else
                res.set_content(nlohmann::json{{"response",
                                                {{"success", 1},
                                                 {"user_id", idValue(live->user)},
                                                 {"date", live->issued},
                                                 {"expire", live->expires}}}}
                                    .dump(),
                                kJson);
        }
        log("vk", "/method/secure.checkToken", keyOk ? (live ? "ok" : "bad") : "bad", res.status);
    });
    server.Get("/share.php", [this](const httplib::Request& req, httplib::Response& res) {
        // The four content fields only have to be present, while noparse and _fm need exactly
        // these values. An incomplete request gets the same page with status 400.
        const bool complete = req.has_param("url") && req.has_param("title") &&
                              req.has_param("description") && req.has_param("image") &&
                              req.get_param_value("noparse") == "true" && req.get_param_value("_fm") == "1";
        res.status = complete ? 200 : 400;
        res.set_content("<html><body>Share on your wall</body></html>", kHtml);
        log("vk", "/share.php", complete ? "ok" : "bad", res.status);
    });
    server.Get(R"(/app(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
        // Accepts the production and the test id, as /authorize does. Other numbers get a 404, and
        // the log names the route without the id.
        const bool known = isVkAppId(req.matches[1]);
        res.status = known ? 200 : 404;
        res.set_content("<html><body>The game's page</body></html>", kHtml);
        log("vk", "/app", known ? "ok" : "bad", res.status);
    });
}

}  // namespace nestora::fakesocial
