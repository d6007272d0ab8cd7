// Odnoklassniki's REST server as the browser edition calls it: "fb.do" under the launch's
// `api_server`, every request signed with the session's secret key.

#include <httplib.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "tools/fake-social/FakeSocialProvider.h"
#include "tools/fake-social/WireText.h"
#include "vexel/codec/Digest.h"

namespace nestora::fakesocial {

namespace {

// Where the browser edition's REST server answers on the Odnoklassniki port; the launch's
// `api_server` is base("ok") + OK_BROWSER_API_PATH.
constexpr const char* kRoute = "/browser/fb.do";
// Only the provider derives a session's secret from its key.
constexpr const char* kSecretSalt = "fake-ok-session-secret:";

// Splits a comma-separated field and drops empty pieces, so "7,,9," gives "7" and "9" and an empty
// field gives no ids. Spaces are kept as part of an id.
std::vector<std::string> idsIn(const std::string& text) {
    std::vector<std::string> ids;
    std::stringstream in(text);
    for (std::string id; std::getline(in, id, ',');)
        if (!id.empty()) ids.push_back(id);
    return ids;
}

// Refusals travel in the body: callers send this object without touching the HTTP status, so the
// client has to look for `error_code`.
nlohmann::json okError(int code, const std::string& message) {
    return {{"error_code", code}, {"error_msg", message}, {"error_data", nullptr}};
}

// The signature the client must send: the sorted "key=value" texts of every field but `sig`
// (and `resig`, which the container signed), then the session's secret.
std::string expectedSig(const httplib::Params& params, const std::string& secret) {
    std::vector<std::string> pairs;
    // `params` is a multimap, so a field sent twice enters the text twice.
    for (const auto& [key, value] : params)
        if (key != "sig" && key != "resig") pairs.push_back(key + "=" + value);
    // The whole texts are sorted, not the keys. That differs when one key begins another: "a1=2"
    // goes before "a=1" because '1' sorts below '=', although the key "a" comes first in the map.
    std::sort(pairs.begin(), pairs.end());
    std::string text;
    for (const auto& pair : pairs) text += pair;
    return vexel::md5Hex(text + secret);
}

// Nothing is stored for the secret: issueOkBrowserSession hands it out and the route derives it
// again from the `session_key` it receives. Both must go through this function, or every signature
// would stop matching.
std::string secretOf(const std::string& sessionKey) {
    return vexel::md5Hex(kSecretSalt + sessionKey);
}

// What the REST calls changed: the players' statuses and the posts they published.
struct OkBrowserState {
    // Guards both containers below, since the server may run handlers on several threads at once.
    std::mutex mutex;
    std::map<std::string, std::string> statuses;
    std::vector<nlohmann::json> published;
};

// The answer of one REST method for the session's player.
nlohmann::json answerOf(const nlohmann::json& ok, const std::string& method, const httplib::Request& req,
                        const std::string& player, OkBrowserState& state,
                        const std::function<nlohmann::json(const nlohmann::json&)>& userEntry) {
    // Compares ids as text through idText, because ids from the request arrive as text.
    const auto isAppUser = [&ok](const std::string& id) {
        for (const auto& user : ok.value("app_users", nlohmann::json::array()))
            if (idText(user) == id) return true;
        return false;
    };
    if (method == "users.getInfo") {
        // The answer follows the order of `uids`, not of the seed. An unknown id leaves no entry,
        // and an id asked for twice appears twice.
        nlohmann::json users = nlohmann::json::array();
        for (const auto& id : idsIn(req.get_param_value("uids")))
            for (const auto& who : ok.value("users", nlohmann::json::array()))
                if (idText(who.value("uid", nlohmann::json())) == id) users.push_back(userEntry(who));
        return users;
    }
    if (method == "friends.get" || method == "friends.getAppUsers") {
        // The two methods share the loop but differ in filter and shape: "friends.get" gives a
        // bare array of all friends, "friends.getAppUsers" keeps those also listed in `app_users`
        // and wraps them as {"uids": [...]}.
        nlohmann::json ids = nlohmann::json::array();
        for (const auto& id : ok.value("friends", nlohmann::json::array()))
            if (method == "friends.get" || isAppUser(idText(id))) ids.push_back(idText(id));
        return method == "friends.get" ? ids : nlohmann::json{{"uids", ids}};
    }
    if (method == "group.getUserGroupsByIds") {
        nlohmann::json entries = nlohmann::json::array();
        const std::string group = req.get_param_value("group_id");
        // An unknown group yields null, which loops zero times, so the answer is an empty array.
        // Ids that are not members are left out rather than reported with another status.
        for (const auto& member :
             ok.value("group_members", nlohmann::json::object()).value(group, nlohmann::json()))
            for (const auto& id : idsIn(req.get_param_value("uids")))
                if (idText(member) == id)
                    entries.push_back({{"groupId", group}, {"userId", id}, {"status", "ACTIVE"}});
        return entries;
    }
    if (method == "users.hasAppPermission") {
        // Permissions are looked up by the session's player, not by a field of the request. A
        // player without an entry has none, so the answer is false.
        const auto granted =
            ok.value("permissions", nlohmann::json::object()).value(player, nlohmann::json::array());
        return std::find(granted.begin(), granted.end(), req.get_param_value("ext_perm")) != granted.end();
    }
    // The branches above read the seed alone and need no lock. Those below touch `state`, so a new
    // method that uses it belongs after this line.
    std::lock_guard lock(state.mutex);
    if (method == "users.setStatus") {
        state.statuses[player] = req.get_param_value("status");
        return true;
    }
    if (method == "users.getCurrentUser") {
        nlohmann::json me = {{"uid", player}};
        // `current_status` is absent until the player has set one. A status set to empty text is
        // still sent, as an empty string.
        if (const auto it = state.statuses.find(player); it != state.statuses.end())
            me["current_status"] = it->second;
        return me;
    }
    if (method == "stream.publish") {
        if (req.get_param_value("resig").empty()) return okError(100, "PARAM : resig is missing");
        state.published.push_back(
            {{"message", req.get_param_value("message")}, {"attachment", req.get_param_value("attachment")}});
        // The post's id is the list's size after the insert, sent as text: the first post answers
        // "1", the second "2". This holds as long as posts are not removed from the list.
        return std::to_string(state.published.size());
    }
    return okError(3, "METHOD : Method is not supported");
}

}  // namespace

FakeSocialProvider::OkSession FakeSocialProvider::issueOkBrowserSession(const std::string& user) {
    // The token is filed under OK_BROWSER_NETWORK, the same name the route passes to liveToken.
    // The seed's `token_lifetime` applies, or 86400 when it is missing.
    const std::string key =
        issueToken(OK_BROWSER_NETWORK, user, seed_["ok"].value("token_lifetime", 86400LL));
    return {key, secretOf(key)};
}

nlohmann::json FakeSocialProvider::okBrowserUser(const nlohmann::json& who) const {
    const std::string uid = idText(who.value("uid", nlohmann::json()));
    nlohmann::json entry = {
        {"uid", uid},
        {"first_name", who.value("first_name", std::string())},
        {"last_name", who.value("last_name", std::string())},
        {"name", who.value("first_name", std::string()) + " " + who.value("last_name", std::string())},
        {"pic_1", base("ok") + "/photos/" + uid + ".png"}};
    // Odnoklassniki names the gender in words and leaves it out when the user hid it.
    const int sex = who.value("sex", 0);
    // Any other value, including the default 0, adds no `gender` field.
    if (sex == 1) entry["gender"] = "female";
    if (sex == 2) entry["gender"] = "male";
    if (const std::string bdate = who.value("bdate", std::string()); !bdate.empty())
        entry["birthday"] = bdate;
    return entry;
}

void FakeSocialProvider::addOkBrowserRoutes(httplib::Server& server) {
    // The GET and POST handlers are copies of one lambda and share this state through the pointer,
    // so a status set by one is seen by the other. It lives as long as the handlers do.
    auto state = std::make_shared<OkBrowserState>();
    auto handle = [this, state](const httplib::Request& req, httplib::Response& res) {
        const auto session = liveToken(OK_BROWSER_NETWORK, req.get_param_value("session_key"));
        // The session is tested first, so a secret is derived and a signature computed only for a
        // live key.
        const bool signedWell =
            session && req.get_param_value("sig") ==
                           expectedSig(req.params, secretOf(req.get_param_value("session_key")));
        const std::string method = req.get_param_value("method");
        if (!session) {
            // An expired session is reported before any signature fault, so a client can tell that
            // it needs a new session. A missing `application_key` or a format other than "JSON"
            // shares code 104 with a wrong signature.
            res.set_content(okError(102, "PARAM_SESSION_EXPIRED : Session expired").dump(), kJson);
        } else if (!signedWell || req.get_param_value("application_key").empty() ||
                   req.get_param_value("format") != "JSON") {
            res.set_content(okError(104, "PARAM_SIGNATURE : Invalid signature").dump(), kJson);
        } else {
            res.set_content(answerOf(seed_.at("ok"), method, req, session->user, *state,
                                     [this](const nlohmann::json& who) { return okBrowserUser(who); })
                                .dump(),
                            kJson);
        }
        log("ok", std::string(kRoute) + ":" + method, !session ? "bad" : (signedWell ? "ok" : "bad"),
            res.status);
    };
    server.Get(kRoute, handle);
    server.Post(kRoute, handle);
}

}  // namespace nestora::fakesocial
