// VK's REST endpoint of the browser editions: signed POSTs to "/api.php" with the launch's
// `sid`, each checked against the launch's `secret` as VK checks them.

#include <httplib.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "tools/fake-social/FakeSocialProvider.h"
#include "tools/fake-social/WireText.h"
#include "vexel/codec/Digest.h"

namespace nestora::fakesocial {

namespace {

// The browser application's id when the seed names none.
constexpr const char* kBrowserAppId = "5100001";

std::string freshKey() {
    // One generator per thread, seeded on that thread's first call, so no lock is needed. The two
    // 64-bit numbers are written without padding, so a key has at most 32 hex digits and may be
    // shorter.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::ostringstream out;
    out << std::hex << random() << random();
    return out.str();
}

long long number(const httplib::Request& req, const char* key, long long fallback) {
    // The fallback covers an absent field only. A field that is present but holds no digits reads
    // as 0, so an empty `count` asks for no items instead of the default number.
    if (!req.has_param(key)) return fallback;
    return std::strtoll(req.get_param_value(key).c_str(), nullptr, 10);
}

nlohmann::json restError(int code, const std::string& message) {
    return {{"error", {{"error_code", code}, {"error_msg", message}}}};
}

// VK's signature: the viewer id (above 0), the sorted "key=value" texts, the secret.
std::string expectedSignature(const httplib::Request& req, const std::string& viewer,
                              const std::string& secret) {
    std::vector<std::string> pairs;
    // `sid` is left out of the signed text along with `sig` itself, though the request carries
    // both.
    for (const auto& [key, value] : req.params)
        if (key != "sig" && key != "sid") pairs.push_back(key + "=" + value);
    std::sort(pairs.begin(), pairs.end());
    // For viewer "7" with fields "method=x" and "api_id=1" the hashed text is "7api_id=1method=x"
    // followed by the secret. For viewer "0" it starts at "api_id".
    std::string signed_ = viewer != "0" ? viewer : std::string();
    for (const auto& p : pairs) signed_ += p;
    return vexel::md5Hex(signed_ + secret);
}

// A page of a list: `offset` and `count` as VK reads them.
nlohmann::json page(const nlohmann::json& list, long long offset, long long count) {
    nlohmann::json items = nlohmann::json::array();
    // A negative offset starts at the first entry, and a count of zero or less gives no items.
    for (long long i = std::max(0LL, offset); i < static_cast<long long>(list.size()) && count > 0;
         ++i, --count)
        items.push_back(list[static_cast<size_t>(i)]);
    // `count` is the length of the whole list, not of the page: five entries with offset 3 and
    // count 20 give two items and a `count` of 5, which lets a client know when to stop paging.
    return {{"count", list.size()}, {"items", items}};
}

}  // namespace

std::map<std::string, std::string> FakeSocialProvider::vkLaunch(const std::string& viewer) {
    const auto& vk = seed_["vk"];
    // An empty `viewer` means the seed's own player.
    const std::string who = viewer.empty() ? idText(vk.value("player", nlohmann::json())) : viewer;
    // The two keys have different roles: `sid` is sent with requests and finds the launch, while
    // `secret` goes into the signature and is not looked up by.
    const std::string sid = freshKey(), secret = freshKey();
    {
        std::lock_guard lock(mutex_);
        // The launch must be stored before its values are handed out, because the route refuses a
        // `sid` it cannot find here.
        vkLaunches_[sid] = {who, secret};
    }
    return {{"api_id", vk.value("browser_app_id", std::string(kBrowserAppId))},
            {"viewer_id", who},
            {"secret", secret},
            {"sid", sid},
            {"api_url", base("vk") + "/api.php"}};
}

void FakeSocialProvider::addVkBrowserRoutes(httplib::Server& server, Network& net) {
    Network* raw = &net;
    {
        std::lock_guard lock(mutex_);
        const auto walls = seed_["vk"].value("walls", nlohmann::json::object());
        // The walls are copied out of the seed so that posts change the copy and leave the seed as
        // it was. Running this again puts the seeded walls back for the owners it names.
        for (auto it = walls.begin(); it != walls.end(); ++it) vkWalls_[it.key()] = it.value();
    }
    server.Post("/api.php", [this, raw](const httplib::Request& req, httplib::Response& res) {
        const std::string method = req.get_param_value("method");
        const std::string route = "/api.php " + method;
        std::optional<VkLaunch> launch;
        {
            std::lock_guard lock(mutex_);
            const auto it = vkLaunches_.find(req.get_param_value("sid"));
            // The launch is copied so that the lock ends with this block. vkBrowserAnswer takes
            // `mutex_` itself for the wall methods, so it must not be held when that is called.
            if (it != vkLaunches_.end()) launch = it->second;
        }
        const std::string appId = seed_["vk"].value("browser_app_id", std::string(kBrowserAppId));
        // An `api_id` other than the expected one is answered as a wrong signature, even if the
        // hash is right.
        const bool sigOk =
            launch && req.get_param_value("api_id") == appId &&
            req.get_param_value("sig") == expectedSignature(req, launch->viewer, launch->secret);
        if (!launch) {
            res.set_content(restError(5, "User authorization failed: invalid session").dump(), kJson);
        } else if (!sigOk) {
            res.set_content(restError(4, "Incorrect signature").dump(), kJson);
        } else if (!misbehave(*raw, route, res, {})) {
            const auto answer = vkBrowserAnswer(*raw, launch->viewer, req);
            res.set_content(answer.dump(), kJson);
        }
        // "none" marks a request without a known launch, "bad" one whose launch was found but
        // whose signature check failed.
        log("vk", route, launch ? (sigOk ? "ok" : "bad") : "none", res.status);
    });
}

nlohmann::json FakeSocialProvider::vkBrowserAnswer(const Network& net, const std::string& viewer,
                                                   const httplib::Request& req) {
    const std::string method = req.get_param_value("method");
    const auto& vk = seed_["vk"];
    const std::string host = req.get_header_value("Host");
    // Turns ids into profiles in the given order. Ids without a user are skipped, so the list may
    // be shorter than the request.
    const auto profiles = [&](const std::vector<std::string>& ids) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& id : ids)
            if (const nlohmann::json* who = user(net, id)) list.push_back(vkProfile(*who, host));
        return list;
    };
    nlohmann::json response;
    if (method == "friends.get") {
        std::vector<std::string> ids;
        for (const auto& id : vk.value("friends", nlohmann::json::array())) ids.push_back(idText(id));
        // With `fields` the friends come as profiles; without it the seed's ids are returned in
        // the form the seed has them, numbers or texts.
        response = req.has_param("fields") ? profiles(ids) : vk.value("friends", nlohmann::json::array());
    } else if (method == "friends.getAppUsers") {
        response = nlohmann::json::array();
        // Keeps friends who also use the application, in the friends' order, and leaves out the
        // viewer.
        for (const auto& friendId : vk.value("friends", nlohmann::json::array()))
            for (const auto& player : vk.value("app_users", nlohmann::json::array()))
                if (idText(friendId) == idText(player) && idText(friendId) != viewer)
                    response.push_back(friendId);
    } else if (method == "users.get") {
        std::vector<std::string> ids;
        std::stringstream in(req.get_param_value("uids"));
        for (std::string id; std::getline(in, id, ',');) ids.push_back(id);
        response = profiles(ids);
    } else if (method == "groups.get") {
        response = vk.value("groups", nlohmann::json::object())
                       .value(req.get_param_value("uid"), nlohmann::json::array());
    } else if (method == "groups.isMember") {
        const auto groups = vk.value("groups", nlohmann::json::object())
                                .value(req.get_param_value("user_id"), nlohmann::json::array());
        const bool member = std::any_of(groups.begin(), groups.end(), [&](const nlohmann::json& g) {
            return idText(g) == req.get_param_value("group_id");
        });
        // Sent as the number 1 or 0, not as a JSON boolean.
        response = {{"member", member ? 1 : 0}};
    } else if (method == "getUserSettings") {
        response = vk.value("user_settings", 0);
    } else if (method == "wall.post") {
        // Held for the whole branch, so that two posts at once cannot read the same wall size and
        // receive the same id.
        std::lock_guard lock(mutex_);
        auto& wall = vkWalls_[req.get_param_value("owner_id")];
        // An owner without a wall gets a null entry from the lookup above, which becomes an empty
        // array here.
        if (!wall.is_array()) wall = nlohmann::json::array();
        const std::string message = req.get_param_value("message");
        nlohmann::json attachments = nlohmann::json::array();
        // VK makes a link of the first address in the text.
        if (const auto at = message.find("http"); at != std::string::npos)
            attachments.push_back(
                {{"type", "link"}, {"link", {{"url", message.substr(at, message.find(' ', at) - at)}}}});
        if (req.has_param("attachments"))
            attachments.push_back(
                {{"type", "photo"}, {"photo", {{"id", req.get_param_value("attachments")}}}});
        // The id is the number of posts plus one, so a wall of two gives 3. The post is inserted
        // at the front, which makes "wall.get" return the newest first.
        const long long id = static_cast<long long>(wall.size()) + 1;
        nlohmann::json post = {{"id", id}, {"text", message}, {"attachments", attachments}};
        wall.insert(wall.begin(), std::move(post));
        response = {{"post_id", id}};
    } else if (method == "wall.get") {
        std::lock_guard lock(mutex_);
        const auto it = vkWalls_.find(req.get_param_value("owner_id"));
        const nlohmann::json wall = it == vkWalls_.end() ? nlohmann::json::array() : it->second;
        // `count` is 20 by default and capped at 100; reading a wall that does not exist gives an
        // empty page and does not create it.
        response = page(wall, number(req, "offset", 0), std::min(100LL, number(req, "count", 20)));
    } else if (method == "likes.getList") {
        // The same seeded list answers whatever item is asked about; a page holds at most 1000
        // entries.
        response = page(vk.value("likes", nlohmann::json::array()), number(req, "offset", 0),
                        std::min(1000LL, number(req, "count", 100)));
    } else {
        // Returns directly, because an error object must not be wrapped in `response` like the
        // answers of known methods.
        return restError(3, "Unknown method passed");
    }
    return {{"response", response}};
}

}  // namespace nestora::fakesocial
